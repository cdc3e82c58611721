// Program entry: the lesson window is the main window; closing it ends the program.
#include "Unit1.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("fraction-drill"));
    fd::app::prepareApplication(app);

    fd::app::TForm1 window;
    Form1 = &window;
    window.show();
    app.exec();
    return 0;
}
