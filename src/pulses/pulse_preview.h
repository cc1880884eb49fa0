#pragma once

#include <QList>
#include <QWidget>

#include "core/pulse_model.h"

// The selected pulse as a small timeline: each step a segment as long as its length, as high as
// its current, duty or voltage (each against its own full scale), with the step's number. A step
// the editor cannot show is drawn hatched at full height with a question mark.
class PulsePreview : public QWidget
{
    Q_OBJECT
public:
    explicit PulsePreview(QWidget *parent = nullptr);

    // Shows the record's steps (none for a null record).
    void show_record(const PulseRecord *record, bool allow_debug);
    void show_steps(const QList<EditorStep> &steps, bool allow_debug);

    const QList<EditorStep> &steps() const { return steps_; }
    // Where each step is drawn, in widget coordinates (for tests and the accessible text).
    QList<QRectF> segment_rects() const;
    // Whether step `index` is drawn as one the editor cannot show.
    bool is_unshown(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // The step's height as a share of the drawing's height, 0..1.
    double level(const EditorStep &step) const;
    QString value_text(const EditorStep &step) const;
    void update_description();

    QList<EditorStep> steps_;
    bool allow_debug_ = false;
    double max_current_ = 0.0;
};
