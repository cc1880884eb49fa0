// Must not compile: the core library cannot see the picture (Gui) module.
#include <QImage>

int core_probe_gui()
{
    return QImage(1, 1, QImage::Format_Mono).width();
}
