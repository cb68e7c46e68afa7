#pragma once
// The project's exchange: the XML exchange document, the KML export, the SEP import and the online
// map image.

#include "core/project/project_import.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <vector>

class QIODevice;

namespace kv {

class TProfil;
class TProject;

/// Writes the XML exchange document (UTF-8, lines ended by CR LF) through the atomic save.
void SaveToXML(TProject& P, const QString& Filename);
/// Clears List and fills it with the document's lines; nothing for a null list.
void WriteXMLToList(TProject& P, QStringList* List);
/// Reads an XML exchange document whole: the project's name, client and file reference, and a new
/// borehole per Borehole element; then applies them as one import step (the new boreholes after the
/// project's, the last one active). The inline document type is read from the file alone; nothing
/// outside it is loaded. A document whose root is no dazORI element is refused, a damaged one raises
/// an exception naming the line; either changes nothing.
void ImportXML(TProject& P, QIODevice& Document);
void ImportXMLFile(TProject& P, const QString& Filename);
/// The boreholes with a positive chosen coordinate pair as placemarks of a KML document; the number
/// written. Nothing is written (result 0) without such a borehole. A borehole whose coordinates cannot
/// be converted (local coordinates, a system without conversion) is left out, and *LeftOut gets its
/// name and the reason ("Bohrung NAME: REASON"); the others are written. When every such borehole is
/// left out, EConvertError with the reasons is raised and no file is written.
int WriteKML(TProject& P, const QString& Filename, QStringList* LeftOut = nullptr);
/// The note on the boreholes a KML export left out (WriteKML), one a line.
QString KmlLeftOutText(const QStringList& LeftOut);
/// Name, date and editor of the project from a SEP file (records 6 and 8), into the import that
/// CreateSepProfil applies.
void ReadSepProject(TProjectImport& Import, const QString& Filename);
/// A new borehole read whole from the SEP file with the options (samples, water level, well sketch,
/// PRN texts, free text), then applied together with Import (the project data) as one import step; the
/// borehole is active then. A file that cannot be read raises its error and changes nothing. Null
/// (nothing changed) when no borehole can be made.
TProfil* CreateSepProfil(TProject& P, const QString& Filename, const std::vector<bool>& Options,
                         TProjectImport Import = {});
/// The static online map of the boreholes (online_map.cpp): false, with the reason, when none.
bool GetGoogleMap(TProject& P, QImage& Dest, QSize ImageSize, QString* Reason = nullptr);
/// The request address of that map without fetching it; empty (with the reason) when none is made.
QString OnlineMapRequest(const TProject& P, QSize ImageSize, QString* Reason = nullptr);

} // namespace kv
