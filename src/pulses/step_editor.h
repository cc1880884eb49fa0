#pragma once

#include <QFrame>

#include "core/pulse_model.h"

class QComboBox;
class QDoubleSpinBox;
class QFormLayout;
class QLabel;
class QPushButton;
class QSpinBox;

// Edits one step of the selected pulse. Holds no pulse state: it shows a step, reports every
// change and asks the window to move or delete it; the window owns the record and decides.
class StepEditor : public QFrame
{
    Q_OBJECT
public:
    StepEditor(int index, bool allow_debug, QWidget *parent = nullptr);

    EditorStep to_ui_dict() const;
    void from_ui_dict(const EditorStep &step);
    void retranslate_ui();
    void set_interactive_enabled(bool enabled);
    void commit_pending_edits();

    int index() const { return index_; }

    // The editor's widgets, made once in the constructor.
    struct Widgets
    {
        QLabel *lbl_title = nullptr;
        QPushButton *btn_left = nullptr;
        QPushButton *btn_right = nullptr;
        QPushButton *btn_delete = nullptr;
        QLabel *lbl_time = nullptr;
        QLabel *lbl_mode = nullptr;
        QLabel *lbl_pwm = nullptr;
        QLabel *lbl_current = nullptr;
        QSpinBox *spin_time = nullptr;
        QComboBox *combo_mode = nullptr;
        QDoubleSpinBox *spin_pwm = nullptr;
        QDoubleSpinBox *spin_current = nullptr;
        // Shown instead of the fields for a step this editor cannot show.
        QLabel *lbl_kept = nullptr;
    };
    const Widgets &ui() const { return ui_; }

    // True while the editor shows a step it cannot edit; to_ui_dict then returns that step as is.
    bool is_read_only() const { return kept_.has_value(); }

Q_SIGNALS:
    void changed();
    void delete_requested(int index);
    void move_requested(int from, int to);

private:
    Widgets ui_;

    void rebuild_mode_list();
    void update_visibility();
    void update_kept_text();
    void hold_label_column();
    void fit_width();

    int index_;
    bool allow_debug_;
    std::optional<EditorStep> kept_;
    QFormLayout *form_ = nullptr;
};
