#include "app/CommandLineNotifier.h"

#include "platform/TextEncoding.h"

#include <iostream>

namespace orvex::app {

// Messages quote names from media and files: their control characters are
// shown, not sent to the terminal. A message's own lines stay lines (the
// names in them have been written out where the message was made).
void CommandLineNotifier::Inform(const std::string& text) { std::cerr << ShowControlCharacters(text, true) << '\n'; }

bool CommandLineNotifier::Ask(const std::string& text)
{
    std::cerr << ShowControlCharacters(text, true) << (answer_ ? " Ja" : " Nein") << '\n';
    return answer_;
}

void CommandLineNotifier::Trace(int line, const std::string& text)
{
    if (showTrace_)
        std::cerr << "trace: line " << line << ": " << ShowControlCharacters(text) << '\n';
}

} // namespace orvex::app
