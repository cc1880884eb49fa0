// Must not compile: the core library cannot see the widget module.
#include <QWidget>

int core_probe_widgets()
{
    return sizeof(QWidget);
}
