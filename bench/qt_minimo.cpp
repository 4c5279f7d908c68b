// The plain baseline of the host's start-up: a Qt program that makes its application object (as
// tarvo-host does, offscreen without a display) and prints the header and the row that
// `tarvo-host --sql "select 1 x from dual"` prints.
#include <QApplication>
#include <QTextStream>

int main(int, char** argv) {
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    QTextStream out(stdout);
    out << "X\n1\n";
    return 0;
}
