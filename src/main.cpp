#include <QApplication>
#include <QTranslator>

#include "comms/device_message.h"
#include "ui/config_manager.h"
#include "ui/main_window.h"

// Skeleton entry point; start-up rules arrive with the foundation work.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    register_device_message_metatype();
    ConfigManager config;
    QTranslator translator;
    MainWindow window(&app, &translator, &config);
    window.show();
    return app.exec();
}
