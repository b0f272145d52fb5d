#include "window/MainWindow.h"

#include <QApplication>
#include <QCommandLineParser>
#include <cstdio>

int main(int argc, char* argv[]) {
    // The options are read before the window system is opened, so that --help and
    // --version work without a display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Morvalen: paste a Sokoban solution in LURD notation and press \"Retrieve Map\" to see "
        "the level it solves.\nFor batches, see morvalen-cli."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show the options and exit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version and exit."));
    parser.addOptions({help, version});
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    // Qt's own options (-platform, -style, ...) stay for QApplication.
    parser.parse(arguments);
    if (parser.isSet(help)) {
        std::printf("Usage: morvalen [options]\n%s\n\nOptions:\n"
                    "  -h, --help     Show the options and exit.\n"
                    "  -v, --version  Show the version and exit.\n",
                    qPrintable(parser.applicationDescription()));
        return 0;
    }
    if (parser.isSet(version)) {
        std::printf("morvalen %s\n", MORVALEN_VERSION);
        return 0;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Morvalen"));
    QApplication::setApplicationVersion(QStringLiteral(MORVALEN_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("morvalen"));
    MainWindow window;
    window.show();
    return app.exec();
}
