/*
 * Puts a filter in front of Qt's current message handler; one warning is dropped there and the
 * rest goes on to the handler saved at installation.
 */
#include "app/QtLogFilter.h"

#include <QString>
#include <QtGlobal>

#include <cstdio>

namespace orvex::app {

namespace {

QtMessageHandler previousMessageHandler = nullptr;

void QuietAboutRuntimeFolder(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.startsWith(QStringLiteral("QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to ")))
        return;
    if (previousMessageHandler) {
        previousMessageHandler(type, context, message);
        return;
    }
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

} // namespace

// A second call would save the filter as its own predecessor, and forwarding would recurse
// endlessly.
void QuietenRuntimeFolderNote() { previousMessageHandler = qInstallMessageHandler(&QuietAboutRuntimeFolder); }

} // namespace orvex::app
