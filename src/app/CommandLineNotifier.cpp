#include "app/CommandLineNotifier.h"

#include <iostream>

namespace orvex::app {

void CommandLineNotifier::Inform(const std::string& text) { std::cerr << text << '\n'; }

bool CommandLineNotifier::Ask(const std::string& text)
{
    std::cerr << text << (answer_ ? " Ja" : " Nein") << '\n';
    return answer_;
}

void CommandLineNotifier::Trace(int line, const std::string& text)
{
    if (showTrace_)
        std::cerr << "trace: line " << line << ": " << text << '\n';
}

} // namespace orvex::app
