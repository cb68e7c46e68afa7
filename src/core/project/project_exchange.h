#pragma once
// The project's exchange: the XML exchange document, the KML export, the SEP import and the online
// map image.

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
/// Reads an XML exchange document: the project's name, client and file reference, and a new borehole
/// per Borehole element, added after the project's boreholes (the last one active). The inline
/// document type is read from the file alone; nothing outside it is loaded. A damaged document raises
/// an exception naming the line and adds no borehole.
void ImportXML(TProject& P, QIODevice& Document);
void ImportXMLFile(TProject& P, const QString& Filename);
/// The boreholes with a positive chosen coordinate pair as placemarks of a KML document; the number
/// written. Nothing is written (result 0) without such a borehole. A borehole whose coordinates cannot
/// be converted raises EConvertError with the reason, and no file is written.
int WriteKML(TProject& P, const QString& Filename);
/// Name, date and editor of the project from a SEP file (records 6 and 8).
void ReadSepProject(TProject& P, const QString& Filename);
/// A new active borehole read from the SEP file with the options (samples, water level, well sketch,
/// PRN texts, free text). When reading fails the new borehole is removed again, the previously active
/// borehole is active again, and the error passes on.
TProfil* CreateSepProfil(TProject& P, const QString& Filename, const std::vector<bool>& Options);
/// Removes the boreholes from index First on (an import that failed) and makes Previous active.
void DiscardBoreholesFrom(TProject& P, int First, TProfil* Previous);
/// The static online map of the boreholes (online_map.cpp): false, with the reason, when none.
bool GetGoogleMap(TProject& P, QImage& Dest, QSize ImageSize, QString* Reason = nullptr);
/// The request address of that map without fetching it; empty (with the reason) when none is made.
QString OnlineMapRequest(const TProject& P, QSize ImageSize, QString* Reason = nullptr);

} // namespace kv
