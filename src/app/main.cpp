// Entry point of the desktop program; the windows and their wiring replace this placeholder.
#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    return 0;
}
