#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>

namespace app::launch {

// The client's options. Their descriptions go through tr(), so they read in the interface
// language when translations are installed before the parser is filled.
struct CommandLine
{
    QCommandLineParser parser;
    QCommandLineOption help;
    QCommandLineOption version;
    QCommandLineOption baseUrl;
    QCommandLineOption adUrl;
    QCommandLineOption boardUrl;

    CommandLine();
};

} // namespace app::launch
