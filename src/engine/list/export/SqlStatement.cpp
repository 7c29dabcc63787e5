/*
 * Parses the text of one CREATE TABLE or INSERT INTO statement by recursive descent.
 * ParseSqlStatement picks the parser by the first keyword; ParseCreate and ParseInsert then walk a
 * shared Cursor left to right, a step that returns false ending the parse. The message for the
 * failure goes into one string that the Cursor refers to, and ParseSqlStatement wraps it with the
 * kind of statement.
 */
#include "list/export/SqlStatement.h"


namespace orvex {

namespace {

// A cursor over the statement text. Every Expect/Read reports its failure
// through `error`, so a parse reads as the grammar.
class Cursor {
public:
    Cursor(std::string_view text, std::string& error) : text_(text), error_(error) {}

    void SkipBlanks()
    {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\r' ||
                                       text_[pos_] == '\n'))
            ++pos_;
    }

    bool AtEnd()
    {
        SkipBlanks();
        return pos_ >= text_.size();
    }

    bool Peek(char c)
    {
        SkipBlanks();
        return pos_ < text_.size() && text_[pos_] == c;
    }

    bool Accept(char c)
    {
        // On a mismatch only blanks are consumed, so the caller can try another symbol at the same
        // place.
        if (!Peek(c))
            return false;
        ++pos_;
        return true;
    }

    bool Expect(char c, const char* where)
    {
        if (Accept(c))
            return true;
        return Fail(std::string("'") + c + "' erwartet " + where);
    }

    // A keyword as a whole word, compared case-insensitively.
    bool AcceptKeyword(std::string_view keyword)
    {
        SkipBlanks();
        if (text_.size() - pos_ < keyword.size())
            return false;
        for (std::size_t i = 0; i < keyword.size(); ++i) {
            char c = text_[pos_ + i];
            // Only the text is folded, so `keyword` must be given in upper case.
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
            if (c != keyword[i])
                return false;
        }
        const std::size_t end = pos_ + keyword.size();
        // Keeps CREATE from matching the start of CREATED; pos_ has not moved past the word yet,
        // so another keyword can be tried.
        if (end < text_.size() && IsWordChar(text_[end]))
            return false;
        pos_ = end;
        return true;
    }

    bool ExpectKeyword(std::string_view keyword, const char* where)
    {
        if (AcceptKeyword(keyword))
            return true;
        return Fail(std::string(keyword) + " erwartet " + where);
    }

    bool ReadName(std::string& name, const char* what)
    {
        SkipBlanks();
        if (Accept('[')) {
            // Blanks inside the brackets belong to the name, and the first ']' ends it, so no name
            // can contain one.
            const std::size_t close = text_.find(']', pos_);
            if (close == std::string_view::npos)
                return Fail(std::string("']' fehlt nach dem ") + what);
            name.assign(text_.substr(pos_, close - pos_));
            pos_ = close + 1;
        } else {
            const std::size_t start = pos_;
            while (pos_ < text_.size() && IsWordChar(text_[pos_]))
                ++pos_;
            // Stays empty when no word character stands here, as after the comma in "[a],)"; the
            // check below then fails.
            name.assign(text_.substr(start, pos_ - start));
        }
        if (name.empty())
            return Fail(std::string("Ungültiger ") + what + ": leerer Name");
        return true;
    }

    bool ReadText(std::string& value)
    {
        if (!Accept('\''))
            return Fail("Text in Hochkommas erwartet");
        value.clear();
        for (;;) {
            const std::size_t quote = text_.find('\'', pos_);
            if (quote == std::string_view::npos)
                return Fail("Text ohne schließendes Hochkomma");
            value.append(text_.substr(pos_, quote - pos_));
            pos_ = quote + 1;
            // Two apostrophes in a row are one character of the value: 'it''s' appends it, then an
            // apostrophe, then s, and the next single apostrophe ends the text.
            if (pos_ < text_.size() && text_[pos_] == '\'') {
                value += '\'';
                ++pos_;
                continue;
            }
            return true;
        }
    }

    bool Fail(const std::string& what)
    {
        // The first failure's message stays; later ones do not replace it. The result is false so
        // that callers can return it directly.
        if (error_.empty())
            error_ = what;
        return false;
    }

private:
    static bool IsWordChar(char c)
    {
        // Bytes from 0x80 up are parts of multi-byte UTF-8 characters, so bare names may hold
        // umlauts.
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
               static_cast<unsigned char>(c) >= 0x80;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    // Belongs to the caller, which reads it after the parse and must keep it alive as long as the
    // cursor.
    std::string& error_;
};

bool ParseNameList(Cursor& in, std::vector<std::string>& names, const char* where)
{
    if (!in.Expect('(', where))
        return false;
    if (in.Peek(')'))
        return in.Fail("Syntaxfehler in Felddefinition: keine Felder angegeben");
    do {
        // The reference is good only until the next emplace_back, so each round takes a new one.
        std::string& name = names.emplace_back();
        if (!in.ReadName(name, "Feldname"))
            return false;
    } while (in.Accept(','));
    return in.Expect(')', "nach der Feldliste");
}

bool ParseCreate(Cursor& in, SqlStatement& statement)
{
    CreateTableStatement create;
    if (!in.ExpectKeyword("TABLE", "nach CREATE") || !in.ReadName(create.table, "Tabellenname") ||
        !in.Expect('(', "vor der Felddefinition"))
        return false;
    if (in.Peek(')'))
        return in.Fail("Syntaxfehler in Felddefinition: keine Felder angegeben");
    do {
        std::string& name = create.columns.emplace_back();
        if (!in.ReadName(name, "Feldname"))
            return false;
        if (!in.AcceptKeyword("TEXT"))
            return in.Fail("Feld '" + name + "': nur der Datentyp TEXT wird unterstützt");
    } while (in.Accept(','));
    if (!in.Expect(')', "am Ende der Felddefinition"))
        return false;
    // Reached only with the whole definition read; a failed parse above leaves `statement`
    // untouched.
    statement = std::move(create);
    return true;
}

bool ParseInsert(Cursor& in, SqlStatement& statement)
{
    InsertStatement insert;
    if (!in.ExpectKeyword("INTO", "nach INSERT") || !in.ReadName(insert.table, "Tabellenname") ||
        !ParseNameList(in, insert.columns, "vor der Feldliste") || !in.ExpectKeyword("VALUES", "nach der Feldliste") ||
        !in.Expect('(', "vor der Werteliste"))
        return false;
    // The field count is just the expected size; a differing number of values parses here and is
    // refused by XlsDatabase::Insert.
    insert.values.reserve(insert.columns.size());
    do {
        std::string& value = insert.values.emplace_back();
        if (!in.ReadText(value))
            return false;
    } while (in.Accept(','));
    if (!in.Expect(')', "am Ende der Werteliste"))
        return false;
    statement = std::move(insert);
    return true;
}

} // namespace

Failure ParseSqlStatement(std::string_view text, SqlStatement& statement)
{
    std::string error;
    Cursor in(text, error);
    bool ok = false;
    const char* kind = nullptr;
    if (in.AcceptKeyword("CREATE")) {
        kind = "CREATE TABLE";
        ok = ParseCreate(in, statement);
    } else if (in.AcceptKeyword("INSERT")) {
        kind = "INSERT INTO";
        ok = ParseInsert(in, statement);
    } else {
        return "Ungültige SQL-Anweisung; erwartet wird CREATE TABLE oder INSERT INTO.";
    }
    // Blanks may follow the statement, but a semicolon, for example, is refused.
    if (ok && !in.AtEnd()) {
        ok = false;
        in.Fail("Zeichen nach dem Ende der Anweisung");
    }
    if (!ok)
        return std::string("Syntaxfehler in der ") + kind + "-Anweisung: " + error + ".";
    return std::nullopt;
}

} // namespace orvex
