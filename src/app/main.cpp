// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/MainWindow.h"

#include <QApplication>
#include <QCommandLineParser>
#include <cstdio>

namespace {
// Says a wrong use of the program on standard error and gives its exit status.
int usageError(const QString& what) {
    // QString formatting is not used here: qPrintable() gives the local 8-bit form of the text,
    // which lives until the end of this statement, long enough for fprintf.
    std::fprintf(stderr, "morvalen: %s; see 'morvalen --help'\n", qPrintable(what));
    return 2;
}
} // namespace

int main(int argc, char* argv[]) {
    // The options are read before the window system is opened, so that --help and
    // --version work without a display.
    QStringList arguments;
    // The program's name at index 0 goes in too: QCommandLineParser::parse() takes the first
    // argument for it and skips it.
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Morvalen: paste a Sokoban solution in LURD notation and press \"Retrieve Map\" to see "
        "the level it solves.\nFILE, a solution or a SOK/XSB level collection, is opened as "
        "Ctrl+O opens it.\nKeys: Ctrl+O open, Ctrl+S save the level, Ctrl+Shift+C copy it, F1 "
        "help.\nFor batches, see morvalen-cli."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show the options and exit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version and exit."));
    parser.addOptions({help, version});
    // Qt's own options are single words after one dash (-platform, -style). They are known
    // here too, hidden, so that any other option is refused before a display is needed.
    for (const char* name : {"platform",
                             "platformpluginpath",
                             "platformtheme",
                             "plugin",
                             "qmljsdebugger",
                             "qwindowgeometry",
                             "qwindowicon",
                             "qwindowtitle",
                             "style",
                             "stylesheet",
                             "session",
                             "display",
                             "geometry",
                             "title",
                             "name",
                             "visual",
                             "ncols",
                             "font",
                             "fn",
                             "bg",
                             "background",
                             "fg",
                             "foreground",
                             "btn",
                             "button",
                             "screen"}) {
        // The value name makes the parser take the next word as the option's value. For "-style
        // fusion level.sok" only level.sok is then left as a FILE; without it "fusion" would count
        // as a second FILE and be refused below.
        QCommandLineOption qt(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        qt.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(qt);
    }
    // These are flags without a value, so the word after one of them still counts as a FILE.
    for (const char* name : {"reverse", "widgetcount", "nograb", "dograb", "sync", "cmap"}) {
        QCommandLineOption qt(QString::fromLatin1(name));
        qt.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(qt);
    }
    // Without this mode "-style" would be read as the separate short options s, t, y, l and e. The
    // one-letter -h and -v work in it as before.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // parse() only reports an error, where process() would end the program itself. The result is
    // kept for later because --help and --version are answered first: "--help --bogus" prints the
    // help and exits with 0.
    const bool known = parser.parse(arguments);
    if (parser.isSet(help)) {
        std::printf("Usage: morvalen [options] [FILE]\n%s\n\nOptions:\n"
                    "  -h, --help     Show the options and exit.\n"
                    "  -v, --version  Show the version and exit.\n",
                    qPrintable(parser.applicationDescription()));
        return 0;
    }
    if (parser.isSet(version)) {
        std::printf("morvalen %s\n", MORVALEN_VERSION);
        return 0;
    }
    // No unknown name means that parsing failed for another reason, such as "-style" as the last
    // word with its value missing; the parser's own text then says so.
    if (!known) {
        const QStringList unknown = parser.unknownOptionNames();
        return usageError(unknown.isEmpty()
                              ? parser.errorText()
                              : QStringLiteral("unknown option '%1'").arg(unknown.first()));
    }
    if (parser.positionalArguments().size() > 1)
        return usageError(QStringLiteral("opens one FILE at most, not %1")
                              .arg(parser.positionalArguments().size()));
    // QApplication takes argc by reference and removes from argv the options it handles. The
    // arguments list above is a copy from before that, so the second parse reads
    // QApplication::arguments() instead.
    QApplication app(argc, argv);
    // From here on whatever is left after the first FILE counts as a further FILE, even with a
    // dash in front, and is refused by the count below. The mode must be set before the second
    // parse, which replaces the results of the first.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    // Qt has taken its own options out of the arguments by now: the rest must be ours, before
    // any window opens.
    if (!parser.parse(QApplication::arguments())) {
        const QStringList unknown = parser.unknownOptionNames();
        return usageError(unknown.isEmpty()
                              ? parser.errorText()
                              : QStringLiteral("unknown option '%1'").arg(unknown.first()));
    }
    // Taken anew from the second parse, since the words left over may differ from those the first
    // parse saw.
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1)
        return usageError(QStringLiteral("opens one FILE at most, not %1").arg(files.size()));
    QApplication::setApplicationName(QStringLiteral("Morvalen"));
    QApplication::setApplicationVersion(QStringLiteral(MORVALEN_VERSION));
    // The desktop uses this name to tie the window to its desktop entry, so it has to be set
    // before the window is shown.
    QApplication::setDesktopFileName(QStringLiteral("morvalen"));
    // A widget needs a live QApplication, both when built and when destroyed. Declared after app,
    // the window is destroyed before it.
    MainWindow window;
    window.show();
    if (!files.isEmpty())
        window.openOnceShown(files.first());
    return app.exec();
}
