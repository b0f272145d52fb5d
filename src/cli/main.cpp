#include <QCoreApplication>
#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    std::fputs("Usage: morvalen-cli COMMAND [OPTIONS]\n", stderr);
    return 2;
}
