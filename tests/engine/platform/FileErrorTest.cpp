/*
 * Pins the German wording with which file failures are reported. An errno value, a file mode or a
 * look at the path itself yields a short reason, and FileFailure joins such a reason with the
 * failed action and the path into one message. The first tests pass codes and sizes directly,
 * while the last one creates real files, a pipe and missing paths in a temporary directory and
 * asks why they could not be read.
 */
#include "platform/FileError.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace orvex {
namespace {

TEST(FileError, EveryFaultTheProgramMeetsHasGermanWords)
{
    // The errno values a scan, a checksum run, a save or the command line
    // meet; none may fall through to the bare number.
    const struct {
        int error;
        const char* reason;
    } cases[] = {
        {ENOENT, "nicht vorhanden"},
        {EACCES, "Zugriff verweigert"},
        {EPERM, "Zugriff verweigert"},
        {ENOSPC, "kein Speicherplatz mehr auf dem Datenträger"},
        {EDQUOT, "das Speicherkontingent ist erschöpft"},
        {EROFS, "der Datenträger ist schreibgeschützt"},
        {EISDIR, "ein Ordner, keine Datei"},
        {ENOTDIR, "ein Teil des Pfades ist kein Ordner"},
        {ELOOP, "zu viele symbolische Verknüpfungen"},
        {ENAMETOOLONG, "der Name oder Pfad ist zu lang"},
        {EMFILE, "zu viele offene Dateien"},
        {ENFILE, "zu viele offene Dateien"},
        {EIO, "Ein-/Ausgabefehler des Datenträgers"},
        {EFBIG, "die Datei ist zu groß"},
        {EEXIST, "bereits vorhanden"},
        {EBUSY, "die Datei ist in Gebrauch"},
        {ETXTBSY, "die Datei ist in Gebrauch"},
        {EXDEV, "liegt auf einem anderen Datenträger"},
        {ESTALE, "während des Lesens ersetzt"},
        {ENOMEDIUM, "kein Datenträger eingelegt"},
        // A call that failed without saying why failed on the medium.
        {0, "Ein-/Ausgabefehler des Datenträgers"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileErrorReason(c.error), c.reason) << c.error;
    // A code without words of its own falls back to its number. The expected text is built from
    // the constant because errno numbers differ between platforms.
    EXPECT_EQ(FileErrorReason(EHWPOISON), "Systemfehler " + std::to_string(EHWPOISON)) << "no English text";
}

TEST(FileError, EachKindThatIsNoFileIsNamed)
{
    const struct {
        mode_t mode;
        const char* reason;
    } cases[] = {
        {S_IFDIR, "ein Ordner, keine Datei"},
        {S_IFCHR, "eine Gerätedatei, keine gewöhnliche Datei"},
        {S_IFBLK, "eine Gerätedatei, keine gewöhnliche Datei"},
        {S_IFIFO, "eine benannte Pipe, keine gewöhnliche Datei"},
        {S_IFSOCK, "ein Socket, keine gewöhnliche Datei"},
        {S_IFLNK, "eine symbolische Verknüpfung, keine gewöhnliche Datei"},
    };
    // Permission bits are mixed in, as stat reports them, so the reason has to depend on the file
    // type bits alone.
    for (const auto& c : cases)
        EXPECT_EQ(NotRegularFileReason(c.mode | 0644), c.reason) << c.mode;
}

TEST(FileError, AFailureNamesTheFileAndWhy)
{
    // Given an errno value, Of looks up the reason itself; the other form further down takes the
    // reason as text.
    const FileFailure full = FileFailure::Of("Fehler beim Schreiben der Datei", "/m/a.xls", ENOSPC);
    EXPECT_EQ(full.path, "/m/a.xls");
    EXPECT_EQ(full.reason, "kein Speicherplatz mehr auf dem Datenträger");
    EXPECT_EQ(full.message, "Fehler beim Schreiben der Datei /m/a.xls: kein Speicherplatz mehr auf dem Datenträger");
    // With an empty reason the colon is dropped too, so the message does not end in a dangling ":
    // ".
    EXPECT_EQ(FileFailure::Of("Die Datei", "/m/b", std::string()).message, "Die Datei /m/b");

    // 3 x 2^30 is 3221225472, which still fits into 32 unsigned bits. The size is given in bytes,
    // while the limit of 2^30 appears as 1024 MiB; the small limit in the next check stays in
    // bytes.
    EXPECT_EQ(FileTooLargeReason(3u << 30, 1u << 30), "zu groß (3221225472 Byte; gelesen werden Dateien bis 1024 MiB)");
    EXPECT_EQ(FileTooLargeReason(20, 10), "zu groß (20 Byte; gelesen werden Dateien bis 10 Byte)");
}

TEST(FileError, AFileThatCouldNotBeReadIsAskedWhy)
{
    test::TempDir dir;
    // Opening a pipe for reading normally blocks until a writer appears. None exists here, so
    // finding the reason by such an open would hang the test.
    const std::string fifo = dir.File("pipe");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string big = dir.Write("gross", "");
    // Extends the file to 2048 bytes without writing content, twice the limit of 1024 used below.
    ASSERT_EQ(truncate(big.c_str(), 2048), 0);
    const struct {
        std::string path;
        const char* reason;
    } cases[] = {
        {dir.File("fehlt"), "nicht vorhanden"},
        {dir.File("fehlt/darin"), "nicht vorhanden"},
        {dir.Write("datei", "x") + "/darin", "ein Teil des Pfades ist kein Ordner"},
        {dir.Path(), "ein Ordner, keine Datei"},
        {fifo, "eine benannte Pipe, keine gewöhnliche Datei"},
        {big, "zu groß (2048 Byte; gelesen werden Dateien bis 1024 Byte)"},
        // Nothing the file shows explains the reader's failure.
        {dir.Write("klein", "x"), "nicht lesbar"},
    };
    // The limit applies to every case, but only the 2048-byte file exceeds it. A missing folder
    // and a file used as a folder give different reasons, although both paths end in the same
    // name.
    for (const auto& c : cases)
        EXPECT_EQ(UnreadableFileReason(c.path, 1024), c.reason) << c.path;
}

} // namespace
} // namespace orvex
