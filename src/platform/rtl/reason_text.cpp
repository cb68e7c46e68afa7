/*
 * Translates the English error texts of the class library and of Qt's XML reader into German,
 * wherever they stand inside a longer message. A table built once pairs each pattern with its
 * German sentence, and the QString form of ReasonText runs a message through the whole table in
 * order. The std::exception form only picks the text to start from and hands it on to the QString
 * form. Text that matches no pattern comes out unchanged, so a message that is already partly
 * German can be passed in.
 */
#include "platform/rtl/reason_text.h"

#include "platform/rtl/exceptions.h"

#include <QRegularExpression>

#include <new>
#include <vector>

namespace kv {

namespace {

// One row of the table. English needs at least as many groups as the highest back-reference in
// German.
struct TGermanText {
    // Unanchored and case-sensitive: it matches anywhere in a message, but only in this exact
    // wording. If the library or Qt words a text differently, the English stays in the message.
    QRegularExpression English;
    // The replacement, in which \1 and \2 stand for what the groups of English captured. The
    // source writes \\1 because the C++ literal takes one backslash for itself.
    QString German;
};

/// The class library's texts (msg::) as patterns, the more specific first, with their German.
const std::vector<TGermanText>& germanTexts() {
    // A static local, so the expressions are built on the first call and reused afterwards. Order
    // matters where one pattern is part of another: if the row for "Class <...> not registered"
    // came before the one for "Source Class <...> not registered", the word "Source" would be left
    // standing in front of the wrong German sentence. The patterns for files end at the full stop
    // after the name, so a reason that follows it is kept.
    static const std::vector<TGermanText> texts = {
        {QRegularExpression(QStringLiteral("Invalid count (-?\\d+) in stream \\(only (-?\\d+) bytes left\\)")),
         QStringLiteral("Eine Anzahl oder Länge (\\1) reicht über das Ende der Datei hinaus (nur noch \\2 Bytes).")},
        {QRegularExpression(QStringLiteral("MemStream reading be\\w* limits")),
         QStringLiteral("Eine Anzahl oder Länge reicht über das Ende der Datei hinaus.")},
        {QRegularExpression(QStringLiteral("Source Class <([^>\\n]*)> not registered")),
         QStringLiteral("Die Klasse <\\1> ist nicht bekannt; ihr Objekt kann nicht geschrieben werden.")},
        {QRegularExpression(QStringLiteral("Class <([^>\\n]*)> not registered")),
         QStringLiteral("Erwartet wird ein Objekt einer bekannten Klasse, gelesen wurde <\\1>.")},
        {QRegularExpression(QStringLiteral("Stream read error")),
         QStringLiteral("Die Datei endet, wo weitere Daten erwartet werden.")},
        {QRegularExpression(QStringLiteral("Stream write error")),
         QStringLiteral("Die Daten konnten nicht vollständig geschrieben werden.")},
        {QRegularExpression(QStringLiteral("Cannot open file \"([^\"\\n]*)\"\\.")),
         QStringLiteral("Die Datei \"\\1\" kann nicht geöffnet werden.")},
        {QRegularExpression(QStringLiteral("Cannot create file \"([^\"\\n]*)\"\\.")),
         QStringLiteral("Die Datei \"\\1\" kann nicht angelegt werden.")},
        {QRegularExpression(QStringLiteral("List index out of bounds \\((-?\\d+)\\)")),
         QStringLiteral("Ein Listenindex liegt außerhalb der Liste (\\1).")},
        {QRegularExpression(QStringLiteral("Out of memory")), QStringLiteral("Der Arbeitsspeicher reicht nicht aus.")},
        // the XML reader's (QXmlStreamReader's) reasons
        {QRegularExpression(QStringLiteral("Premature end of document\\.")),
         QStringLiteral("Das Dokument endet vorzeitig: ein Element ist nicht abgeschlossen.")},
        {QRegularExpression(QStringLiteral("Opening and ending tag mismatch\\.")),
         QStringLiteral("Ein Element wird mit einem anderen Namen geschlossen, als es geöffnet wurde.")},
        {QRegularExpression(QStringLiteral("Extra content at end of document\\.")),
         QStringLiteral("Nach dem Ende des Dokuments folgt weiterer Inhalt.")},
        {QRegularExpression(QStringLiteral("Expected (.*), but got '([^'\\n]*)'\\.")),
         QStringLiteral("Erwartet wird \\1, gelesen wurde '\\2'.")},
        {QRegularExpression(QStringLiteral("Unexpected character '([^'\\n]*)' in public id literal\\.")),
         QStringLiteral("Das Zeichen '\\1' ist in einer öffentlichen Kennung nicht erlaubt.")},
        {QRegularExpression(QStringLiteral("Unexpected '([^'\\n]*)'\\.")), QStringLiteral("Unerwartet: '\\1'.")},
        {QRegularExpression(QStringLiteral("Start tag expected\\.")), QStringLiteral("Erwartet wird ein Element.")},
        {QRegularExpression(QStringLiteral("Invalid document\\.")), QStringLiteral("Das Dokument ist ungültig.")},
        {QRegularExpression(QStringLiteral("Invalid XML character\\.")),
         QStringLiteral("Das Dokument enthält ein in XML unzulässiges Zeichen.")},
        {QRegularExpression(QStringLiteral("Invalid XML name\\.")), QStringLiteral("Ein Name ist in XML unzulässig.")},
        {QRegularExpression(QStringLiteral("Invalid XML version string\\.")),
         QStringLiteral("Die Angabe der XML-Version ist ungültig.")},
        {QRegularExpression(QStringLiteral("Unsupported XML version\\.")),
         QStringLiteral("Diese XML-Version wird nicht unterstützt.")},
        {QRegularExpression(QStringLiteral("XML declaration not at start of document\\.")),
         QStringLiteral("Die XML-Deklaration steht nicht am Anfang des Dokuments.")},
        {QRegularExpression(QStringLiteral("Invalid attribute in XML declaration\\.")),
         QStringLiteral("Die XML-Deklaration enthält ein ungültiges Attribut.")},
        {QRegularExpression(QStringLiteral("Attribute '([^'\\n]*)' redefined\\.")),
         QStringLiteral("Das Attribut '\\1' steht zweimal im selben Element.")},
        {QRegularExpression(QStringLiteral("Entity '([^'\\n]*)' not declared\\.")),
         QStringLiteral("Die Entität '\\1' ist nicht erklärt.")},
        {QRegularExpression(QStringLiteral("Reference to unparsed entity '([^'\\n]*)'\\.")),
         QStringLiteral("Verweis auf die nicht lesbare Entität '\\1'.")},
        {QRegularExpression(QStringLiteral("Reference to external entity '([^'\\n]*)' in attribute value\\.")),
         QStringLiteral("Ein Attributwert verweist auf die externe Entität '\\1'.")},
        {QRegularExpression(QStringLiteral("Entity expands to more characters than the entity expansion limit\\.")),
         QStringLiteral("Eine Entität wird zu mehr Zeichen erweitert, als erlaubt ist.")},
        {QRegularExpression(QStringLiteral("Invalid entity value\\.")), QStringLiteral("Der Wert einer Entität ist ungültig.")},
        {QRegularExpression(QStringLiteral("Invalid character reference\\.")),
         QStringLiteral("Ein Zeichenverweis ist ungültig.")},
        {QRegularExpression(QStringLiteral("Encountered incorrectly encoded content\\.")),
         QStringLiteral("Der Inhalt ist falsch kodiert.")},
        {QRegularExpression(QStringLiteral("Sequence '\\]\\]>' not allowed in content\\.")),
         QStringLiteral("Die Zeichenfolge ']]>' ist im Inhalt nicht erlaubt.")},
        {QRegularExpression(QStringLiteral("Namespace prefix '([^'\\n]*)' not declared")),
         QStringLiteral("Das Namensraum-Präfix '\\1' ist nicht erklärt.")},
        {QRegularExpression(QStringLiteral("Illegal namespace declaration\\.")),
         QStringLiteral("Eine Namensraum-Erklärung ist ungültig.")},
        {QRegularExpression(QStringLiteral("Invalid processing instruction name\\.")),
         QStringLiteral("Der Name einer Verarbeitungsanweisung ist ungültig.")},
        {QRegularExpression(QStringLiteral("Standalone accepts only yes or no\\.")),
         QStringLiteral("standalone erlaubt nur yes oder no.")},
        {QRegularExpression(QStringLiteral("The standalone pseudo attribute must appear after the encoding\\.")),
         QStringLiteral("Die Angabe standalone muss nach der Kodierung stehen.")},
        {QRegularExpression(QStringLiteral("(\\S+) is an invalid encoding name\\.")),
         QStringLiteral("\\1 ist kein gültiger Name einer Kodierung.")},
        {QRegularExpression(QStringLiteral("Encoding (\\S+) is unsupported")),
         QStringLiteral("Die Kodierung \\1 wird nicht unterstützt.")},
    };
    return texts;
}

} // namespace

QString ReasonText(const QString& Message) {
    QString text = Message;
    // Each row replaces every occurrence and works on the result of the rows before it, so several
    // parts of one message can be translated. In "List index out of bounds (7)" group 1 is 7,
    // which gives "Ein Listenindex liegt außerhalb der Liste (7)." A new row must not match German
    // that an earlier row puts in.
    for (const TGermanText& t : germanTexts())
        text.replace(t.English, t.German);
    return text;
}

QString ReasonText(const std::exception& E) {
    // Tried first, because Message() can be used as it is, while what() has to be decoded from
    // bytes.
    if (const auto* e = dynamic_cast<const Exception*>(&E)) return ReasonText(e->Message());
    // The wording of what() for bad_alloc is up to the standard library's implementation, so no
    // row could rely on it; the class library's own text is used instead.
    if (dynamic_cast<const std::bad_alloc*>(&E)) return ReasonText(QString::fromLatin1(msg::OutOfMemory));
    // The bytes of what() are taken to be in the local 8-bit encoding. The table still applies, so
    // a known English text is translated here too.
    return ReasonText(QString::fromLocal8Bit(E.what()));
}

} // namespace kv
