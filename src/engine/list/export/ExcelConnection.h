#pragma once

#include "platform/Failure.h"

#include <cstddef>
#include <string>

namespace orvex {

/// The database connection the Excel export talks to: open a new workbook,
/// execute create and insert statements, close. Errors come back as the
/// database's own message text, which the export shows to the user.
class ExcelConnection {
public:
    enum class OpenStatus { Connected, Refused, Error };
    struct OpenResult {
        OpenStatus status = OpenStatus::Connected;
        std::string message; ///< for OpenStatus::Error
    };

    virtual ~ExcelConnection() = default;

    /// Connects to a new workbook that will be written at `path`. Refused
    /// means no connection without an error to report.
    virtual OpenResult Open(const std::string& path) = 0;
    /// Carries out one statement; the database's message when it failed.
    virtual Failure Execute(const std::string& statement) = 0;
    /// Says that the next `statements` insert statements are one row of
    /// the list and its continuation rows, which belong together: a
    /// database that spreads a table over several sheets puts them on one.
    /// One without sheets has nothing to do.
    virtual void KeepTogether(std::size_t statements) { static_cast<void>(statements); }
    /// Ends the connection; afterwards the workbook is complete on disk.
    /// The message when it could not be written.
    virtual Failure Close() = 0;
};

} // namespace orvex
