#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace app::launch {

// The three web addresses of a deployment, as texts, before or after they were checked.
struct AddressTexts
{
    QString base;
    QString adPage;
    QString messageBoard;

    friend bool operator==(const AddressTexts &, const AddressTexts &) = default;
};

// What the settings file holds; a key the file does not have is left unset.
struct FileAddresses
{
    std::optional<QString> base;
    std::optional<QString> adPage;
    std::optional<QString> messageBoard;
    // The file could not be read (it exists but is unreadable or not an INI file).
    bool unreadable = false;
};

enum class AddressKey { Base, AdPage, MessageBoard };
enum class Origin { CommandLine, SettingsFile, BuiltIn };

// What start-up does with a command line.
struct LaunchPlan
{
    enum class Action { Run, ShowHelp, ShowVersion, Refuse };
    enum class Refusal {
        None,
        BadCommandLine,         // an unknown option, a missing value, a stray argument
        UnreadableSettingsFile, // the settings file exists but cannot be read
        NotHttpAddress,         // not an absolute http or https address with a host
        BaseWithoutSlash,       // a base address whose text does not end with "/", or that
                                // carries a query or fragment the script name cannot follow
    };

    Action action = Action::Run;
    // The addresses to run with: each from the command line, else the file, else built in.
    AddressTexts addresses;

    Refusal refusal = Refusal::None;
    // For a refused address: which one, where it came from and its text as given.
    AddressKey key = AddressKey::Base;
    Origin origin = Origin::BuiltIn;
    QString value;
    // For a bad command line: the parser's own description of the fault, and whether an option
    // it did not know is one the toolkit takes for itself (-platform, -style, ...).
    QString commandLineError;
    bool toolkitOptions = false;

    // Such a plan is made again on the arguments the toolkit leaves over.
    bool mayHoldToolkitOptions() const { return toolkitOptions; }

    friend bool operator==(const LaunchPlan &, const LaunchPlan &) = default;
};

// Decides what start-up does. `arguments` is the full command line, program name first.
// --help and --version win over everything else; a command line the parser refuses is refused
// before any address is looked at; then each address is taken from the command line, the file
// or `builtIn`, in that order, and checked. The first address that fails is refused: base,
// then advertisement page, then message board.
LaunchPlan planLaunch(const QStringList &arguments, const FileAddresses &file,
                      const AddressTexts &builtIn);

// Whether `text` is an absolute http or https address with a host.
bool isAbsoluteHttpAddress(const QString &text);

// The name of each address's option and settings file key ("base-url", "ad-url", "board-url").
QString keyName(AddressKey key);

} // namespace app::launch
