#include "ui/ui_builder.h"

#include "ui/main_window.h"

// Skeleton; the full layout arrives with the layout work.
UiBuilder::UiBuilder(MainWindow *main_window) : QObject(main_window), mw(main_window) {}
void UiBuilder::setup_ui() {}
void UiBuilder::retranslate_ui() {}
void UiBuilder::update_mode_ui() {}
