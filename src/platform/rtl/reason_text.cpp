#include "platform/rtl/reason_text.h"

#include "platform/rtl/exceptions.h"

#include <QRegularExpression>

#include <new>
#include <vector>

namespace kv {

namespace {

struct TGermanText {
    QRegularExpression English;
    QString German;
};

/// The class library's texts (msg::) as patterns, the more specific first, with their German.
const std::vector<TGermanText>& germanTexts() {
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
    };
    return texts;
}

} // namespace

QString ReasonText(const QString& Message) {
    QString text = Message;
    for (const TGermanText& t : germanTexts())
        text.replace(t.English, t.German);
    return text;
}

QString ReasonText(const std::exception& E) {
    if (const auto* e = dynamic_cast<const Exception*>(&E)) return ReasonText(e->Message());
    if (dynamic_cast<const std::bad_alloc*>(&E)) return ReasonText(QString::fromLatin1(msg::OutOfMemory));
    return ReasonText(QString::fromLocal8Bit(E.what()));
}

} // namespace kv
