/*
 * Builds the German texts that the CAD layer reports to the user. The functions keep no state, and
 * those with a parameter insert it into a fixed sentence.
 */
#include "platform/cad/cad_messages.h"

namespace kv::cad_messages {

QString DwgNotSupported() {
    return QStringLiteral("DWG-Dateien können mit dieser Programmversion nicht geschrieben werden.\n"
                          "Bitte speichern Sie die Zeichnung als DXF-Datei (*.dxf); "
                          "CAD-Programme öffnen DXF-Dateien ebenso.");
}

QString UnknownSaveType(int SaveType) {
    return QStringLiteral("Unbekannter Dateityp %1 beim Speichern der CAD-Zeichnung.").arg(SaveType);
}

QString CannotWrite(const QString& FileName) {
    return QStringLiteral("Die CAD-Zeichnung \"%1\" kann nicht geschrieben werden.").arg(FileName);
}

QString UnknownLinetype(const QString& Name) {
    return QStringLiteral("Der Linientyp \"%1\" ist nicht bekannt.").arg(Name);
}

QString UnknownHatchPattern(const QString& Name) {
    return QStringLiteral("Das Schraffurmuster \"%1\" ist nicht bekannt.").arg(Name);
}

QString InvalidHatchBoundary(const QString& EntityName) {
    return QStringLiteral("Ein Objekt vom Typ %1 kann keine Schraffur begrenzen.").arg(EntityName);
}

// What already names the quantity and its value: "Radius -1" becomes "Ungültiger Wert: Radius -1."
QString InvalidValue(const QString& What) {
    return QStringLiteral("Ungültiger Wert: %1.").arg(What);
}

QString NoActiveDocument() {
    return QStringLiteral("Es ist keine CAD-Zeichnung geöffnet.");
}

} // namespace kv::cad_messages
