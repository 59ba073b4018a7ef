#pragma once
// An INI file read and written the way Windows programs do it (DatabaseName.INI, the
// printer sections of the text layouts, PRNLPT.INI).
//
//  - Sections ("[Nome]") and keys ("Chave=valor") are found without regard to case; the
//    blanks around names are not part of them.
//  - A value is all the text after the first "=" of its line, without the blanks around
//    it: ";", ",", "\", quotes and further "=" are ordinary characters; nothing is escaped
//    or converted.  A line whose first non-blank character is ";" is a comment.
//  - When a section or key appears more than once, the first occurrence wins.
//  - Every call reads the file again, so a change made by another program (or another
//    ArquivoIni on the same file) is seen at once.  Every write rewrites the whole file
//    through the file writer (core/gravacao_arquivo.h): whole or not at all, a failure
//    (a full disk among them) leaving the old file as it was; the lines it does not change
//    (comments, blank lines, order, the spelling of existing names) stay as they were.
//  - On disk the text is Windows-1252, lines end in CR LF when written (any line end is
//    read).  A missing file reads as empty and is created by the first write.
//
// QSettings is not used on purpose: it unescapes backslashes, splits values at commas
// and treats ";" as a comment, which would damage paths such as C:\DADOS\BASE.FDB.

#include <QString>
#include <QStringList>

namespace vx {

class ArquivoIni {
public:
    // soDono: a file this makes is readable by its owner only (it keeps a password).
    explicit ArquivoIni(const QString &caminho, bool soDono = false);

    const QString &caminho() const { return caminho_; }
    bool existe() const;

    // Value of the key, or padrao when the section or the key is absent.  A key present
    // with nothing after "=" reads as an empty text, not as padrao.
    QString leTexto(const QString &secao, const QString &chave, const QString &padrao = QString()) const;
    // Decimal integer (blanks around and a sign allowed); anything else, an empty value or
    // a number out of range gives padrao.
    int leInteiro(const QString &secao, const QString &chave, int padrao) const;
    // An integer value other than 0 is true, 0 is false; anything else gives padrao.
    bool leBool(const QString &secao, const QString &chave, bool padrao) const;

    bool existeSecao(const QString &secao) const;
    bool existeChave(const QString &secao, const QString &chave) const;
    // Section names in file order, as spelled at their first occurrence.
    QStringList secoes() const;
    // Key names of the section in file order, as spelled at their first occurrence.
    QStringList chaves(const QString &secao) const;

    // Writes "chave=valor" in place of the key's line, or as the last key of the section,
    // or in a new section at the end of the file.  False, with the reason in erro(), when
    // the file cannot be written or a name or value cannot be stored in an INI line
    // (empty names, line breaks, "=" in a key, "]" in a section name); the file is then
    // left as it was.  erro() is then a sentence naming the file and the cause.
    bool gravaTexto(const QString &secao, const QString &chave, const QString &valor);
    bool gravaInteiro(const QString &secao, const QString &chave, int valor);
    bool gravaBool(const QString &secao, const QString &chave, bool valor);  // "1" or "0"

    // Removes every line of the key in the section (true also when there was none).
    bool apagaChave(const QString &secao, const QString &chave);
    // Removes the section: its header and every line up to the next section.
    bool apagaSecao(const QString &secao);

    // Why the last write failed (empty after a successful one).
    const QString &erro() const { return erro_; }

private:
    QStringList leLinhas() const;
    bool gravaLinhas(const QStringList &linhas);

    QString caminho_;
    QString erro_;
    bool soDono_ = false;
};

} // namespace vx
