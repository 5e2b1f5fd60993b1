/*
 * Turns a command line, the addresses read from the settings file and the built-in ones into one
 * LaunchPlan, without printing or exiting. Parsing comes first, then help and version, then stray
 * arguments; only after that does a loop choose and check one address at a time. The first failure
 * returns a Refuse plan with the details a message needs, so a Run plan holds three addresses that
 * all passed.
 */
#include "app/launch/launchplan.h"

#include "app/launch/commandline.h"

#include <QUrl>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace app::launch {

namespace {

// Keeps the source next to the text, so that a refusal can say where the bad address came from.
struct Chosen
{
    QString value;
    Origin origin;
};

// A key the file has but leaves empty still counts as given: it hides the built-in address and
// then fails the address check.
Chosen choose(const QCommandLineParser &parser, const QCommandLineOption &option,
              const std::optional<QString> &fromFile, const QString &builtIn)
{
    // An option given twice counts with its last value, as in most command-line programs.
    if (parser.isSet(option))
        return {parser.values(option).constLast(), Origin::CommandLine};
    if (fromFile)
        return {*fromFile, Origin::SettingsFile};
    return {builtIn, Origin::BuiltIn};
}

bool endsItsPathWithSlash(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    return text.endsWith(u'/') && !url.hasQuery() && !url.hasFragment();
}

// The options Qt's application objects take for themselves (QGuiApplication, QApplication and
// the X11 platform), as documented for Qt 6.
bool isToolkitOption(const QString &name)
{
    static const QStringList names{
        u"platform"_s,      u"platformpluginpath"_s,
        u"platformtheme"_s, u"plugin"_s,
        u"qmljsdebugger"_s, u"qwindowgeometry"_s,
        u"qwindowicon"_s,   u"qwindowtitle"_s,
        u"reverse"_s,       u"session"_s,
        u"display"_s,       u"geometry"_s,
        u"name"_s,          u"visual"_s,
        u"style"_s,         u"stylesheet"_s,
        u"widgetcount"_s,
    };
    return names.contains(name);
}

LaunchPlan withAction(LaunchPlan::Action action)
{
    LaunchPlan plan;
    plan.action = action;
    return plan;
}

// For a stray argument the parse itself succeeded, so the parser's error text is empty and `value`
// carries the argument instead.
LaunchPlan badCommandLine(const QCommandLineParser &parser, const QString &strayArgument)
{
    LaunchPlan plan = withAction(LaunchPlan::Action::Refuse);
    plan.refusal = LaunchPlan::Refusal::BadCommandLine;
    plan.commandLineError = parser.errorText();
    const QStringList unknown = parser.unknownOptionNames();
    plan.toolkitOptions = std::any_of(unknown.cbegin(), unknown.cend(), isToolkitOption);
    plan.value = strayArgument;
    return plan;
}

LaunchPlan refusedAddress(LaunchPlan::Refusal why, AddressKey key, const Chosen &chosen)
{
    LaunchPlan plan = withAction(LaunchPlan::Action::Refuse);
    plan.refusal = why;
    plan.key = key;
    plan.origin = chosen.origin;
    plan.value = chosen.value;
    return plan;
}

} // namespace

QString keyName(AddressKey key)
{
    switch (key) {
    case AddressKey::Base:
        return u"base-url"_s;
    case AddressKey::AdPage:
        return u"ad-url"_s;
    case AddressKey::MessageBoard:
        break;
    }
    return u"board-url"_s;
}

bool isAbsoluteHttpAddress(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme();
    return url.isValid() && (scheme == u"http"_s || scheme == u"https"_s) && !url.host().isEmpty();
}

LaunchPlan planLaunch(const QStringList &arguments, const FileAddresses &file,
                      const AddressTexts &builtIn)
{
    CommandLine commandLine;
    QCommandLineParser &parser = commandLine.parser;

    // parse() only reports failure, where process() would print and end the program itself.
    const bool parsed = parser.parse(arguments);
    // Qt's parser offers --help-all beside --help; both show the same options here.
    if (parsed && (parser.isSet(commandLine.help) || parser.isSet(u"help-all"_s)))
        return withAction(LaunchPlan::Action::ShowHelp);
    if (parsed && parser.isSet(commandLine.version))
        return withAction(LaunchPlan::Action::ShowVersion);
    // Must come before the stray argument check: "-platform xcb" leaves "platform" unknown and
    // "xcb" positional, and only the unknown name sets toolkitOptions.
    if (!parsed)
        return badCommandLine(parser, {});
    if (!parser.positionalArguments().isEmpty())
        return badCommandLine(parser, parser.positionalArguments().constFirst());

    // The order of the rows decides which of several bad addresses is reported. The reference
    // members point at the parser's options and the parameters, so the table must not outlive this
    // call.
    const struct
    {
        AddressKey key;
        const QCommandLineOption &option;
        const std::optional<QString> &fromFile;
        const QString &builtIn;
        QString AddressTexts::*field;
    } addresses[] = {
        {AddressKey::Base, commandLine.baseUrl, file.base, builtIn.base, &AddressTexts::base},
        {AddressKey::AdPage, commandLine.adUrl, file.adPage, builtIn.adPage, &AddressTexts::adPage},
        {AddressKey::MessageBoard, commandLine.boardUrl, file.messageBoard, builtIn.messageBoard,
         &AddressTexts::messageBoard},
    };

    AddressTexts chosenAddresses;
    for (const auto &address : addresses) {
        const Chosen chosen = choose(parser, address.option, address.fromFile, address.builtIn);
        // A file that cannot be read matters only where it would have been consulted.
        if (chosen.origin != Origin::CommandLine && file.unreadable) {
            // With an unreadable file, a command line giving all three addresses still runs; one
            // giving only a good --base-url is refused at the advertisement page's turn.
            LaunchPlan plan = withAction(LaunchPlan::Action::Refuse);
            plan.refusal = LaunchPlan::Refusal::UnreadableSettingsFile;
            return plan;
        }
        if (!isAbsoluteHttpAddress(chosen.value))
            return refusedAddress(LaunchPlan::Refusal::NotHttpAddress, address.key, chosen);
        if (address.key == AddressKey::Base && !endsItsPathWithSlash(chosen.value))
            return refusedAddress(LaunchPlan::Refusal::BaseWithoutSlash, address.key, chosen);
        chosenAddresses.*address.field = chosen.value;
    }
    LaunchPlan plan = withAction(LaunchPlan::Action::Run);
    plan.addresses = chosenAddresses;
    return plan;
}

} // namespace app::launch
