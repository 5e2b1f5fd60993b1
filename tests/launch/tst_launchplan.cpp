/*
 * Checks how the start of the program is decided from the command line, the settings file and the
 * built-in addresses. Most checks call planLaunch() with plain values and look at the action, the
 * refusal and the addresses of the plan it returns, so they need no files. Others read settings
 * files and look for the skin in temporary folders, or change environment variables and put them
 * back through a scope guard. The last one runs the built program, where all these parts meet, and
 * looks at its output and exit status.
 */
#include "app/launch/launchplan.h"
#include "app/launch/launchtexts.h"
#include "app/launch/settingsfile.h"
#include "app/launch/skinlocation.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using app::launch::AddressKey;
using app::launch::AddressTexts;
using app::launch::FileAddresses;
using app::launch::LaunchPlan;
using app::launch::Origin;

Q_DECLARE_METATYPE(AddressTexts)
Q_DECLARE_METATYPE(FileAddresses)
Q_DECLARE_METATYPE(LaunchPlan::Action)
Q_DECLARE_METATYPE(LaunchPlan::Refusal)
Q_DECLARE_METATYPE(AddressKey)
Q_DECLARE_METATYPE(Origin)

namespace {

// The base ends with a slash, as planLaunch() demands of a base from any source, so a start with
// nothing given is accepted. Rows use the other two members for keys they leave alone.
const AddressTexts BuiltIn{u"http://built.in/qelvo/"_s, u"http://built.in/gg/mini/domain1123.asp"_s,
                           u"http://built.in/"_s};

// A nullopt stands for a key that the file does not have, which lets the built-in address count.
FileAddresses fileWith(std::optional<QString> base, std::optional<QString> ad = std::nullopt,
                       std::optional<QString> board = std::nullopt)
{
    FileAddresses file;
    file.base = std::move(base);
    file.adPage = std::move(ad);
    file.messageBoard = std::move(board);
    return file;
}

QStringList commandLine(const QStringList &options)
{
    // The first item is the program's name, as in argv, so the options start at the second.
    return QStringList{u"qelvo"_s} + options;
}

QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &content)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    // A short write counts as a failure too. qFatal() ends the whole run, so no check goes on with
    // a broken file.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("cannot write %s", qPrintable(path));
    // The file is closed as the function returns, so its content is on disk before the caller
    // reads it.
    return path;
}

} // namespace

// Data rows hold whole inputs and whole results, so a new rule for addresses usually needs a new
// row and not a new check.
class TestLaunchPlan final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each address comes from the command line, else the settings file, else the build.
    void precedence_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<FileAddresses>("file");
        QTest::addColumn<AddressTexts>("expected");

        QTest::newRow("nothing given: built in") << QStringList{} << FileAddresses{} << BuiltIn;
        // Only the base changes; the two keys missing from the file fall through to the built-in
        // texts.
        QTest::newRow("file base only")
            << QStringList{} << fileWith(u"https://file.example/q/"_s)
            << AddressTexts{u"https://file.example/q/"_s, BuiltIn.adPage, BuiltIn.messageBoard};
        // All three sources meet in one start: the base from the command line, the ad page from
        // the file, the board from the build.
        QTest::newRow("command line beats file")
            << QStringList{u"--base-url"_s, u"http://cli.example/"_s}
            << fileWith(u"http://file.example/"_s, u"http://file.example/ad"_s)
            << AddressTexts{u"http://cli.example/"_s, u"http://file.example/ad"_s,
                            BuiltIn.messageBoard};
        // This row also covers the form with an equals sign, where the option and its value are
        // one argument.
        QTest::newRow("each key on its own")
            << QStringList{u"--ad-url=http://cli.example/ad"_s}
            << fileWith(std::nullopt, u"http://file.example/ad"_s, u"http://file.example/"_s)
            << AddressTexts{BuiltIn.base, u"http://cli.example/ad"_s, u"http://file.example/"_s};
        // The options come in another order than the members of the result, so position must not
        // matter.
        QTest::newRow("all three on the command line")
            << QStringList{u"--board-url"_s, u"https://b.example/"_s,
                           u"--ad-url"_s,    u"https://a.example/x.asp?id=1"_s,
                           u"--base-url"_s,  u"http://127.0.0.1:9000/qelvo/"_s}
            << FileAddresses{}
            << AddressTexts{u"http://127.0.0.1:9000/qelvo/"_s, u"https://a.example/x.asp?id=1"_s,
                            u"https://b.example/"_s};
        QTest::newRow("an option given twice counts with its last value")
            << QStringList{u"--base-url"_s, u"http://first.example/"_s, u"--base-url"_s,
                           u"http://second.example/"_s}
            << FileAddresses{}
            << AddressTexts{u"http://second.example/"_s, BuiltIn.adPage, BuiltIn.messageBoard};
        // The text is kept as typed: the scheme is not put in lower case, and neither host nor
        // path is encoded.
        QTest::newRow("upper-case scheme, port and non-Latin path")
            << QStringList{u"--base-url"_s, u"HTTPS://目录.example:8443/资源/"_s} << FileAddresses{}
            << AddressTexts{u"HTTPS://目录.example:8443/资源/"_s, BuiltIn.adPage,
                            BuiltIn.messageBoard};
    }
    void precedence()
    {
        QFETCH(QStringList, options);
        QFETCH(FileAddresses, file);
        QFETCH(AddressTexts, expected);

        const LaunchPlan plan = app::launch::planLaunch(commandLine(options), file, BuiltIn);
        QCOMPARE(plan.action, LaunchPlan::Action::Run);
        QCOMPARE(plan.refusal, LaunchPlan::Refusal::None);
        // The action is compared first, since the addresses matter only for a plan that runs.
        QCOMPARE(plan.addresses, expected);
    }

    // An address that is not absolute http(s), or a base that does not end with "/", stops the
    // start; the refusal names the address, where it came from and its text.
    void refusedAddress_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<FileAddresses>("file");
        QTest::addColumn<AddressTexts>("builtIn");
        QTest::addColumn<LaunchPlan::Refusal>("refusal");
        QTest::addColumn<AddressKey>("key");
        QTest::addColumn<Origin>("origin");
        QTest::addColumn<QString>("value");

        using R = LaunchPlan::Refusal;
        // These rows differ only in the value and the refusal; the loop below adds the columns
        // they share. A port can be at most 65535, so 99999 makes the address invalid. In the last
        // rows the text may end in a slash, but that slash belongs to the query or the fragment,
        // not to the path.
        const struct
        {
            const char *name;
            QString value;
            R refusal;
        } bases[] = {
            {"ftp", u"ftp://files.example/qelvo/"_s, R::NotHttpAddress},
            {"file", u"file:///srv/qelvo/"_s, R::NotHttpAddress},
            {"javascript", u"javascript:alert(1)//"_s, R::NotHttpAddress},
            {"mailto", u"mailto:a@b.example/"_s, R::NotHttpAddress},
            {"relative path", u"qelvo/"_s, R::NotHttpAddress},
            {"host without scheme", u"catalogue.example/qelvo/"_s, R::NotHttpAddress},
            {"scheme-relative", u"//catalogue.example/qelvo/"_s, R::NotHttpAddress},
            {"no host", u"http:///qelvo/"_s, R::NotHttpAddress},
            {"empty", QString(), R::NotHttpAddress},
            {"leading space", u" http://catalogue.example/"_s, R::NotHttpAddress},
            {"space in host", u"http://cata logue.example/"_s, R::NotHttpAddress},
            {"bad port", u"http://catalogue.example:99999/"_s, R::NotHttpAddress},
            {"no trailing slash", u"http://catalogue.example/qelvo"_s, R::BaseWithoutSlash},
            {"host only", u"http://catalogue.example"_s, R::BaseWithoutSlash},
            {"query ending in a slash", u"http://catalogue.example/?x=/"_s, R::BaseWithoutSlash},
            {"fragment ending in a slash", u"http://catalogue.example/qelvo/#/"_s,
             R::BaseWithoutSlash},
            {"ends in a question mark", u"http://catalogue.example/qelvo/?"_s, R::BaseWithoutSlash},
        };
        for (const auto &row : bases) {
            // The value goes in twice: as the option's argument and as the text that the refusal
            // has to report unchanged. The empty one still counts as given, so it is refused and
            // does not fall back to the built-in base. The row keeps copies, so the local table
            // may end with this function.
            QTest::addRow("base: %s", row.name)
                << QStringList{u"--base-url"_s, row.value} << FileAddresses{} << BuiltIn
                << row.refusal << AddressKey::Base << Origin::CommandLine << row.value;
        }

        QTest::newRow("ad page not http, command line")
            << QStringList{u"--ad-url"_s, u"ftp://ads.example/x"_s} << FileAddresses{} << BuiltIn
            << R::NotHttpAddress << AddressKey::AdPage << Origin::CommandLine
            << u"ftp://ads.example/x"_s;
        // The ad page has no trailing slash and is accepted, so the first address to fail is the
        // board.
        QTest::newRow("ad page and board need no trailing slash, but http")
            << QStringList{u"--ad-url"_s, u"http://ads.example/x.asp"_s, u"--board-url"_s,
                           u"about:blank"_s}
            << FileAddresses{} << BuiltIn << R::NotHttpAddress << AddressKey::MessageBoard
            << Origin::CommandLine << u"about:blank"_s;
        // The same slash rule holds for a base from the file, and the origin tells the two cases
        // apart.
        QTest::newRow("base from the file")
            << QStringList{} << fileWith(u"http://file.example/qelvo"_s) << BuiltIn
            << R::BaseWithoutSlash << AddressKey::Base << Origin::SettingsFile
            << u"http://file.example/qelvo"_s;
        // The base and the ad page come from the build and are good, which leaves the board as the
        // one reported.
        QTest::newRow("board from the file")
            << QStringList{} << fileWith(std::nullopt, std::nullopt, u"board"_s) << BuiltIn
            << R::NotHttpAddress << AddressKey::MessageBoard << Origin::SettingsFile << u"board"_s;
        // The built-in addresses are checked like the others, so a bad one in the build stops the
        // start as well.
        QTest::newRow("built-in base")
            << QStringList{} << FileAddresses{}
            << AddressTexts{u"http://built.in/qelvo"_s, BuiltIn.adPage, BuiltIn.messageBoard}
            << R::BaseWithoutSlash << AddressKey::Base << Origin::BuiltIn
            << u"http://built.in/qelvo"_s;
        // Both values are bad and the board comes first on the command line. The base is reported
        // all the same, so the order goes by key and not by position.
        QTest::newRow("the base is reported before the others")
            << QStringList{u"--board-url"_s, u"x"_s, u"--base-url"_s, u"y"_s} << FileAddresses{}
            << BuiltIn << R::NotHttpAddress << AddressKey::Base << Origin::CommandLine << u"y"_s;
    }
    void refusedAddress()
    {
        QFETCH(QStringList, options);
        QFETCH(FileAddresses, file);
        QFETCH(AddressTexts, builtIn);
        QFETCH(LaunchPlan::Refusal, refusal);
        QFETCH(AddressKey, key);
        QFETCH(Origin, origin);
        QFETCH(QString, value);

        // The built-in addresses come from the row and not from the constant, because one row
        // needs a bad one.
        const LaunchPlan plan = app::launch::planLaunch(commandLine(options), file, builtIn);
        QCOMPARE(plan.action, LaunchPlan::Action::Refuse);
        QCOMPARE(plan.refusal, refusal);
        QCOMPARE(plan.key, key);
        QCOMPARE(plan.origin, origin);
        QCOMPARE(plan.value, value);
        // The parser has taken this command line, so waiting for the toolkit could not change the
        // answer.
        QVERIFY(!plan.mayHoldToolkitOptions());
    }

    // A command line the parser cannot take is refused before any address is looked at; only
    // one of the toolkit's own options makes it wait for the toolkit to take its options.
    void badCommandLine_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<bool>("mayHoldToolkitOptions");

        QTest::newRow("unknown option") << QStringList{u"--colour"_s} << false;
        QTest::newRow("unknown single-dash word") << QStringList{u"-colour"_s} << false;
        // Qt takes such options out of the argument list when the GUI application object is made.
        // Before that the parser does not know them, so the refusal may not be final.
        QTest::newRow("toolkit option with its value")
            << QStringList{u"-platform"_s, u"offscreen"_s} << true;
        QTest::newRow("toolkit style option") << QStringList{u"-style"_s, u"fusion"_s} << true;
        // One toolkit option is enough for true, even though "--colour" will still be wrong once
        // it is gone.
        QTest::newRow("toolkit option beside an unknown one")
            << QStringList{u"--colour"_s, u"-reverse"_s} << true;
        // The option is known but its value is missing, which no toolkit option could mend.
        QTest::newRow("missing value") << QStringList{u"--base-url"_s} << false;
        QTest::newRow("stray argument") << QStringList{u"http://a.example/"_s} << false;
    }
    void badCommandLine()
    {
        QFETCH(QStringList, options);
        QFETCH(bool, mayHoldToolkitOptions);

        const LaunchPlan plan =
            app::launch::planLaunch(commandLine(options), FileAddresses{}, BuiltIn);
        QCOMPARE(plan.action, LaunchPlan::Action::Refuse);
        QCOMPARE(plan.refusal, LaunchPlan::Refusal::BadCommandLine);
        QCOMPARE(plan.mayHoldToolkitOptions(), mayHoldToolkitOptions);
        // The settings file path is left empty here, as the fault lies in the command line alone.
        QVERIFY(!app::launch::LaunchTexts::refusal(plan, {}).contains(u'\n'));
    }

    // --help and --version answer whatever else is wrong.
    void helpAndVersionWin_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<LaunchPlan::Action>("action");

        QTest::newRow("--help") << QStringList{u"--help"_s} << LaunchPlan::Action::ShowHelp;
        QTest::newRow("-h") << QStringList{u"-h"_s} << LaunchPlan::Action::ShowHelp;
        // QCommandLineParser adds this one together with its help option, and it gets the same
        // answer as --help.
        QTest::newRow("--help-all") << QStringList{u"--help-all"_s} << LaunchPlan::Action::ShowHelp;
        QTest::newRow("--version")
            << QStringList{u"--version"_s} << LaunchPlan::Action::ShowVersion;
        // The bad address comes first and would stop the start by itself, yet the version is still
        // shown.
        QTest::newRow("--version with a bad address")
            << QStringList{u"--base-url"_s, u"ftp://x/"_s, u"--version"_s}
            << LaunchPlan::Action::ShowVersion;
    }
    void helpAndVersionWin()
    {
        QFETCH(QStringList, options);
        QFETCH(LaunchPlan::Action, action);
        // An unreadable file is added to every row, since it would refuse a plain start by itself.
        FileAddresses unreadable;
        unreadable.unreadable = true;
        QCOMPARE(app::launch::planLaunch(commandLine(options), unreadable, BuiltIn).action, action);
    }

    // A settings file that cannot be read stops the start unless the command line gives every
    // address, so that the file is not needed.
    void unreadableSettingsFile()
    {
        FileAddresses file;
        file.unreadable = true;
        // Nothing is given on the command line, so the file might hold all three addresses.
        QCOMPARE(app::launch::planLaunch(commandLine({}), file, BuiltIn).refusal,
                 LaunchPlan::Refusal::UnreadableSettingsFile);
        // One address is not enough: the file might still set the ad page or the board, and using
        // the built-in ones would silently pass over them.
        QCOMPARE(
            app::launch::planLaunch(commandLine({u"--base-url=http://a.example/"_s}), file, BuiltIn)
                .refusal,
            LaunchPlan::Refusal::UnreadableSettingsFile);

        // With all three given, nothing is left to look up in the file, so its state no longer
        // matters.
        const QStringList all{u"--base-url=http://a.example/"_s, u"--ad-url=http://a.example/ad"_s,
                              u"--board-url=http://a.example/b"_s};
        QCOMPARE(app::launch::planLaunch(commandLine(all), file, BuiltIn).action,
                 LaunchPlan::Action::Run);
    }

    void refusalIsOneLineNamingTheSource()
    {
        // The line break is part of the address. The refusal quotes the address, so copied as it
        // stands it would split the message in two.
        LaunchPlan plan = app::launch::planLaunch(
            commandLine({u"--board-url"_s, u"http://a.example/x\nnext line"_s}), {}, BuiltIn);
        QString text =
            app::launch::LaunchTexts::refusal(plan, u"/home/u/.config/Qelvo/qelvo.conf"_s);
        // The source is named the way the user wrote it, here as an option with its dashes.
        QVERIFY2(text.startsWith(u"qelvo: "_s), qPrintable(text));
        QVERIFY2(text.contains(u"--board-url"_s), qPrintable(text));
        QVERIFY2(!text.contains(u'\n'), qPrintable(text));

        // This base lacks the trailing slash and comes from the file, so the message has to name
        // the key, the file and the value.
        plan = app::launch::planLaunch(commandLine({}), fileWith(u"http://f.example/q"_s), BuiltIn);
        text = app::launch::LaunchTexts::refusal(plan, u"/home/u/.config/Qelvo/qelvo.conf"_s);
        QVERIFY2(text.contains(u"base-url"_s), qPrintable(text));
        QVERIFY2(text.contains(u"/home/u/.config/Qelvo/qelvo.conf"_s), qPrintable(text));
        QVERIFY2(text.contains(u"http://f.example/q"_s), qPrintable(text));
    }

    void readsSettingsFile()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The ad page is missing on purpose, and a key that the program does not know must not
        // disturb the others.
        const QString path = writeFile(dir, u"qelvo.conf"_s,
                                       "[General]\n"
                                       "base-url=http://file.example/qelvo/\n"
                                       "board-url=http://file.example/board?a=1,b=2\n"
                                       "unrelated=1\n");
        const FileAddresses file = app::launch::readSettingsFile(path);
        QVERIFY(!file.unreadable);
        QCOMPARE(file.base, u"http://file.example/qelvo/"_s);
        // A missing key gives nullopt and not an empty text, which would count as given and be
        // refused.
        QCOMPARE(file.adPage, std::nullopt);
        // The INI reader would split at the comma; an address keeps it.
        QCOMPARE(file.messageBoard, u"http://file.example/board?a=1,b=2"_s);
    }

    void missingAndUnreadableSettingsFiles()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Having no settings file is normal: it reads as a file without addresses, so the built-in
        // ones apply and nothing is refused.
        const FileAddresses missing = app::launch::readSettingsFile(dir.filePath(u"none.conf"_s));
        QVERIFY(!missing.unreadable);
        QVERIFY(!missing.base && !missing.adPage && !missing.messageBoard);

        // A folder cannot be read as a file whoever runs the test, while a file without read
        // permission would still open for root.
        QVERIFY(QDir(dir.path()).mkdir(u"folder.conf"_s));
        QVERIFY(app::launch::readSettingsFile(dir.filePath(u"folder.conf"_s)).unreadable);
    }

    void settingsFileIsInTheUserConfigFolder()
    {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        // Put back however the check ends, so that later tests see the caller's folder.
        const bool wasSet = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
        // qgetenv() gives an empty array for an unset variable and for an empty one, so the flag
        // above is needed to tell them apart.
        const QByteArray before = qgetenv("XDG_CONFIG_HOME");
        // The guard holds references, so it has to come after the variables it uses: it then runs
        // before they are destroyed. It also runs when a failed check returns early.
        const auto restore = qScopeGuard([&] {
            if (wasSet)
                qputenv("XDG_CONFIG_HOME", before);
            else
                qunsetenv("XDG_CONFIG_HOME");
        });
        qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
        // Only the path is worked out; neither the folder nor the file has to exist.
        QCOMPARE(app::launch::settingsFilePath(), home.filePath(u"Qelvo/qelvo.conf"_s));
    }

    // Without a home folder there is no file, rather than one under "/".
    void noHomeNoSettingsFile()
    {
        const QByteArray home = qgetenv("HOME");
        const QByteArray config = qgetenv("XDG_CONFIG_HOME");
        const bool configWasSet = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
        const auto restore = qScopeGuard([&] {
            qputenv("HOME", home);
            // If the variable was not set before, the check leaves it unset, which is already the
            // right state.
            if (configWasSet)
                qputenv("XDG_CONFIG_HOME", config);
        });
        // Both have to go: XDG_CONFIG_HOME names the folder directly, and HOME is what the default
        // is built from. QDir::homePath() answers with the root folder when HOME is unset, which
        // is where a path under "/" would come from.
        qunsetenv("HOME");
        qunsetenv("XDG_CONFIG_HOME");
        QCOMPARE(app::launch::settingsFilePath(), QString());
    }

    // The skin beside the program (a build folder) wins; an installed program finds its skin in
    // the installed data folder.
    void skinLocation()
    {
        QTemporaryDir prefix;
        QVERIFY(prefix.isValid());
        // The folder is named "bin" inside the prefix, so that "share" next to it forms the layout
        // of an installed program.
        const QString programDir = prefix.filePath(u"bin"_s);
        QVERIFY(QDir().mkpath(programDir));
        // The order of the list is the order of preference, and the later steps rely on these two
        // positions.
        const QStringList candidates = app::launch::skinFileCandidates(programDir);
        QCOMPARE(candidates.size(), 2);
        QCOMPARE(candidates.at(0), programDir + u"/dada/skin.she"_s);
        QCOMPARE(candidates.at(1), prefix.filePath(u"share/qelvo/dada/skin.she"_s));

        // Neither file exists yet. The answer is then the first candidate and not an empty path.
        QCOMPARE(app::launch::locateSkinFile(programDir), candidates.at(0));
        QVERIFY(QDir().mkpath(prefix.filePath(u"share/qelvo/dada"_s)));
        // Now only the installed skin exists, so the search has to go on past the first candidate.
        writeFile(prefix, u"share/qelvo/dada/skin.she"_s, "QWidget {}");
        QCOMPARE(app::launch::locateSkinFile(programDir), candidates.at(1));
        QVERIFY(QDir().mkpath(programDir + u"/dada"_s));
        // With both files in place this shows the preference itself. The same answer at the start
        // came from having no file at all.
        writeFile(prefix, u"bin/dada/skin.she"_s, "QWidget {}");
        QCOMPARE(app::launch::locateSkinFile(programDir), candidates.at(0));
    }

    // The program itself: a refused address is one line on stderr and exit status 2, before
    // anything starts (no display is needed to find out); --version needs no display either.
    void programRefusesAndAnswersWithoutDisplay_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("settingsFile");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("stdoutHas");
        QTest::addColumn<QString>("stderrHas");

        // An empty settings text means that no file is written. An empty text for stderr means
        // that the program has to stay silent there.
        QTest::newRow("--version")
            << QStringList{u"--version"_s} << QByteArray() << 0 << u"qelvo 3.0\n"_s << QString();
        QTest::newRow("--help") << QStringList{u"--help"_s} << QByteArray() << 0 << u"--board-url"_s
                                << QString();
        QTest::newRow("bad base on the command line")
            << QStringList{u"--base-url"_s, u"ftp://x.example/"_s} << QByteArray() << 2 << QString()
            << u"ftp://x.example/"_s;
        // Here the arguments are fine, so the refusal can only come from the file that the program
        // finds and reads by itself.
        QTest::newRow("bad ad page in the file")
            << QStringList{} << QByteArray("[General]\nad-url=gopher://ads.example/\n") << 2
            << QString() << u"gopher://ads.example/"_s;
        QTest::newRow("stray argument")
            << QStringList{u"extra"_s} << QByteArray() << 2 << QString() << u"extra"_s;
        // Only the bare word is looked for, so the message may write the dashes or leave them out.
        QTest::newRow("unknown option")
            << QStringList{u"--colour"_s} << QByteArray() << 2 << QString() << u"colour"_s;
    }
    void programRefusesAndAnswersWithoutDisplay()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, settingsFile);
        QFETCH(int, exitCode);
        QFETCH(QString, stdoutHas);
        QFETCH(QString, stderrHas);

        // A folder of its own keeps the settings of whoever runs the test out of the result. It is
        // declared before the process, so it outlives it.
        QTemporaryDir home;
        QVERIFY(home.isValid());
        if (!settingsFile.isEmpty()) {
            // QFile does not create folders, so this one has to exist before the file is written.
            QVERIFY(QDir(home.path()).mkpath(u"Qelvo"_s));
            writeFile(home, u"Qelvo/qelvo.conf"_s, settingsFile);
        }
        QProcess program;
        // Starts from the caller's environment, because the program may need the rest of it, such
        // as the library path.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"XDG_CONFIG_HOME"_s, home.path());
        // No display at all: the answer must not need one.
        environment.remove(u"DISPLAY"_s);
        environment.remove(u"WAYLAND_DISPLAY"_s);
        // This variable could choose a platform that works without a display, which would hide a
        // need for one.
        environment.remove(u"QT_QPA_PLATFORM"_s);
        // The environment is taken over when the process starts, so it has to be set before that.
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(QELVO_PROGRAM), arguments);
        // Gives false when the program could not be started or still runs after 30 seconds, and
        // the check stops here.
        QVERIFY(program.waitForFinished(30000));
        const QString out = QString::fromLocal8Bit(program.readAllStandardOutput());
        const QString err = QString::fromLocal8Bit(program.readAllStandardError());
        // The exit code means something only after a normal exit, so a crash is ruled out first.
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), exitCode);
        // Every text contains the empty one, so for refusals this says nothing; the check for
        // empty output at the end covers them.
        QVERIFY2(out.contains(stdoutHas), qPrintable(out));
        if (stderrHas.isEmpty()) {
            QVERIFY2(err.isEmpty(), qPrintable(err));
        } else {
            // Exactly one line break, and that at the end, makes it a single complete line.
            QVERIFY2(err.startsWith(u"qelvo: "_s) && err.count(u'\n') == 1 && err.endsWith(u'\n'),
                     qPrintable(err));
            QVERIFY2(err.contains(stderrHas), qPrintable(err));
            QVERIFY(out.isEmpty());
        }
    }
};

QTEST_GUILESS_MAIN(TestLaunchPlan)
#include "tst_launchplan.moc"
