#pragma once
// The declared range of every stored number of the model: its German name, its bounds and their unit.
// Every door takes a value's bounds from here: the file readers hold a value to them and note it
// (HeldNumber, HeldWhole), the inspector items take them with SetRange, the dialogs, the imports, the
// automation's puts and the settings reader refuse what lies outside with NumberRangeMessage.
// Enumerations are whole ranges of their ordinals.

#include "core/foundation/kvd_types.h"
#include "core/foundation/page_setup.h"
#include "platform/gdi/canvas.h"
#include "platform/rtl/number_input.h"
#include "platform/rtl/safe_size.h"

namespace kv::ranges {

/// A range typed in mm as the model stores it, in whole 1/10 mm: the range a reader holds the stored
/// value to.
constexpr TNumberRange InTenthMM(const TNumberRange& MM) {
    return TNumberRange{MM.Field, MM.Min * 10, MM.Max * 10, "1/10 mm", true};
}

// --- depths, altitudes and coordinates (m) ---

/// A depth below the borehole's reference point: a layer's bottom, a symbol's depth.
inline constexpr TNumberRange Depth = DecimalRange("Tiefe", -MaxDepthValue, MaxDepthValue, "m");
/// The depth of a layer's bottom or top: not above the reference point, not deeper than the deepest
/// borehole (some 12 km) by much.
inline constexpr TNumberRange LayerDepth = DecimalRange("Tiefe", 0, 15000, "m");
/// The second depth of a symbol or layer (top, or "bis").
inline constexpr TNumberRange SndDepth = DecimalRange("Tiefe bis", -MaxDepthValue, MaxDepthValue, "m");
/// An altitude (above sea level or another reference).
inline constexpr TNumberRange Altitude = DecimalRange("Höhe", -MaxDepthValue, MaxDepthValue, "m");
inline constexpr TNumberRange AltitudeMSL = DecimalRange("Höhe über NN", -MaxDepthValue, MaxDepthValue, "m");
inline constexpr TNumberRange SiteAltitude = DecimalRange("Geländehöhe", -MaxDepthValue, MaxDepthValue, "m");
/// A coordinate of the world (easting, northing, a map's origin, a picture's corner).
inline constexpr TNumberRange Coordinate = DecimalRange("Koordinate", -MaxCoordinateValue, MaxCoordinateValue, "m");
inline constexpr TNumberRange BoreholeX = DecimalRange("X", -MaxCoordinateValue, MaxCoordinateValue, "m");
inline constexpr TNumberRange BoreholeY = DecimalRange("Y", -MaxCoordinateValue, MaxCoordinateValue, "m");
inline constexpr TNumberRange Easting = DecimalRange("Rechtswert", -MaxCoordinateValue, MaxCoordinateValue, "m");
inline constexpr TNumberRange Northing = DecimalRange("Hochwert", -MaxCoordinateValue, MaxCoordinateValue, "m");
inline constexpr TNumberRange MapOriginX = DecimalRange("Ursprung X", -MaxCoordinateValue, MaxCoordinateValue, "m");
inline constexpr TNumberRange MapOriginY = DecimalRange("Ursprung Y", -MaxCoordinateValue, MaxCoordinateValue, "m");
/// The corners of a georeferenced picture, read from its world file or GeoTIFF tags.
inline constexpr TNumberRange PictureCorner =
    DecimalRange("Bildecke", -MaxCoordinateValue, MaxCoordinateValue, "m");

/// The distance of a point along a section from its start.
inline constexpr TNumberRange SectionDistance =
    DecimalRange("Abstand", -MaxCoordinateValue, MaxCoordinateValue, "m");

// --- scales ---

/// A scale denominator (1:n) of a log, a sketch, a section or the map.
inline constexpr TNumberRange Scale = WholeRange("Maßstab", 1, MaxScaleValue);

/// The grid the mouse snaps depths to in a column, typed in cm (0: none), and as stored in m.
inline constexpr TNumberRange SnapGridCM = WholeRange("Rasterfang", 0, 100000, "cm");
inline constexpr TNumberRange SnapGrid = DecimalRange("Rasterfang", 0, 1000, "m");

// --- the sheet's layout (typed in mm, stored in 1/10 mm) ---

/// A position or a distance on the sheet: from the sheet's edge, from a column or between parts (a
/// label's shift, an indent); it may lie on either side.
inline constexpr TNumberRange SheetDistanceMM =
    DecimalRange("Abstand", -MaxDrawingSizeMM, MaxDrawingSizeMM, "mm");
inline constexpr TNumberRange SheetDistance = InTenthMM(SheetDistanceMM);
/// The width or the height of a part of a drawing: a column, a label, a picture, a wall.
inline constexpr TNumberRange ExtentMM = DecimalRange("Abmessung", 0, MaxDrawingSizeMM, "mm");
inline constexpr TNumberRange Extent = InTenthMM(ExtentMM);
/// The width of the stratigraphy's depth label, stored with its side: negative on the right.
inline constexpr TNumberRange StratDepthWidth =
    WholeRange("Teufenbreite", -MaxDrawingSize, MaxDrawingSize, "1/10 mm");

/// The kind of a borehole (an ordinal of its enumeration), as an exchange file gives it.
inline constexpr TNumberRange BoreholeType = WholeRange("Bohrart", btBorehole, btDPH);

// --- layers ---

/// The number of a soil's symbol in the library (main and secondary soil types).
inline constexpr TNumberRange SoilSymbol = WholeRange("Symbolnummer", INT32_MIN, INT32_MAX);
inline constexpr TNumberRange LayerUserInt = WholeRange("Ganzzahl", INT32_MIN, INT32_MAX);
inline constexpr TNumberRange LayerUserDouble =
    DecimalRange("Dezimalzahl", -MaxCoordinateValue, MaxCoordinateValue);

// --- special symbols ---

/// The horizontal offset of a symbol beside its column, typed in mm.
inline constexpr TNumberRange SymbolOffsetMM = DecimalRange("Versatz", -MaxDrawingSizeMM, MaxDrawingSizeMM, "mm");
/// The same in the model's 1/10 mm, as a client puts it.
inline constexpr TNumberRange SymbolOffset = WholeRange("XOffset", -MaxDrawingSize, MaxDrawingSize, "1/10 mm");
/// The kind of a sample.
inline constexpr TNumberRange SampleType = WholeRange("Probenart", stSonderprobe, stEimer);
/// The distance of the levelling staff from the log, typed in mm.
inline constexpr TNumberRange StaffDistance = DecimalRange("Abstand", -MaxDrawingSizeMM, MaxDrawingSizeMM, "mm");
/// The direction and the angle of a dip, typed in degrees (stored in radians).
inline constexpr TNumberRange DipDirection = DecimalRange("Einfallsrichtung", 0, 360, "°");
inline constexpr TNumberRange DipAngle = DecimalRange("Einfallswinkel", 0, 90, "°");
/// The interval of the staff's graduation when it is not scaled by itself.
inline constexpr TNumberRange StaffInterval = DecimalRange("Skalierung", 0.001, MaxDepthValue, "m");

// --- blow-count diagram ---

/// The vertical offset of the diagram from the borehole's top.
inline constexpr TNumberRange BlowCountOffset = DecimalRange("Vert. Versatz", -MaxDepthValue, MaxDepthValue, "m");
/// The diagram's own final depth.
inline constexpr TNumberRange BlowCountEndDepth = DecimalRange("Endteufe", 0, MaxDepthValue, "m");
/// The largest count the bars show, and the horizontal scale in blows per cm.
inline constexpr TNumberRange BlowCountMaxPunches = WholeRange("Max. Schläge", 1, 10000);
inline constexpr TNumberRange BlowCountPerCM = WholeRange("Maßstab (Schläge/cm)", 1, 10000);
/// A count of blows.
inline constexpr TNumberRange BlowCount = WholeRange("Schlagzahl", 0, INT32_MAX);

// --- diagrams ---

/// A value of a diagram's series: any measured quantity, but far inside what the axis arithmetic holds.
inline constexpr TNumberRange DiagramValue = DecimalRange("Messwert", -1.0e15, 1.0e15);

// --- well sketch ---

/// The diameter of a hole section (and of a pipe), in mm.
inline constexpr TNumberRange HoleDiameter = WholeRange("Durchmesser", 1, MaxDrawingSizeMM, "mm");
/// The diameter of the other elements of a well (a filling, a head), in mm.
inline constexpr TNumberRange WellDiameter = WholeRange("Durchmesser", 0, MaxDrawingSizeMM, "mm");
/// The horizontal offset of a pipe from the well's axis, in mm of the well.
inline constexpr TNumberRange WellOffset =
    WholeRange("Horizontaler Versatz", -MaxDrawingSizeMM, MaxDrawingSizeMM, "mm");
/// The length of a well head's cone.
inline constexpr TNumberRange ConeLength = DecimalRange("Länge Konus", 0, MaxDepthValue, "m");
/// The second diameter of a pipe (a cone's lower one, a U-pipe's distance), in mm.
inline constexpr TNumberRange PipeSndDiameter = WholeRange("Durchmesser unten", 0, MaxDrawingSizeMM, "mm");

/// The horizontal scale of a well element as it stores it (0: not yet placed in a sketch, whose scale
/// it takes when it is).
inline constexpr TNumberRange ElementHorzScale = WholeRange("Maßstab", 0, MaxScaleValue);

/// The thickness of a well head's wall on the sheet (1/10 mm): a range that depends on the chamber it
/// surrounds. It stays below half the chamber's drawn width and height, else the inner outline turns
/// inside out and the wall's band reaches beyond the chamber; the stored thickness (within Extent) is
/// held to it where the chamber is drawn.
constexpr TNumberRange WellHeadWall(int64_t ChamberWidth, int64_t ChamberHeight) {
    const int64_t inner = (ChamberWidth < ChamberHeight ? ChamberWidth : ChamberHeight) - 1;
    return WholeRange("Wandstärke", 0, inner > 0 ? double(inner / 2) : 0.0, "1/10 mm");
}
/// The same in whole mm, as the wall is typed.
constexpr TNumberRange WellHeadWallMM(int64_t ChamberWidth, int64_t ChamberHeight) {
    const int64_t inner = (ChamberWidth < ChamberHeight ? ChamberWidth : ChamberHeight) - 1;
    return WholeRange("Wandstärke", 0, inner > 0 ? double(inner / 2 / 10) : 0.0, "mm");
}

// --- symbols of the library (1/10 mm) ---

/// The size of a symbol's drawing.
inline constexpr TNumberRange SymbolWidth = WholeRange("Breite", 0, MaxDrawingSize, "1/10 mm");
inline constexpr TNumberRange SymbolHeight = WholeRange("Höhe", 0, MaxDrawingSize, "1/10 mm");

inline constexpr TNumberRange ElementCoordinate =
    WholeRange("Koordinate", -MaxDrawingSize, MaxDrawingSize, "1/10 mm");
inline constexpr TNumberRange ElementRadius = WholeRange("Radius", 0, MaxDrawingSize, "1/10 mm");
inline constexpr TNumberRange ElementPenWidth = WholeRange("Breite", 0, MaxPenWidth, "1/10 mm");
inline constexpr TNumberRange ElementPointCount = WholeRange("Anzahl Punkte", 0, 10);
inline constexpr TNumberRange ElementBrushStyle = WholeRange("Füllstil", bsSolid, bsDiagCross);
inline constexpr TNumberRange ElementPenStyle = WholeRange("Linienstil", psSolid, psInsideFrame);

// --- page setup (mm) ---

/// A margin of the printed page; a negative one reaches beyond the paper's edge.
inline constexpr TNumberRange PageMargin = WholeRange("Rand", -MaxDrawingSizeMM, MaxDrawingSizeMM, "mm");
/// The width or the height of the paper.
inline constexpr TNumberRange PaperSize = WholeRange("Papiergröße", 0, MaxDrawingSizeMM, "mm");

// --- colours and sheet sizes ---

/// A colour as stored ($00BBGGRR, or a system colour with the high byte set).
inline constexpr TNumberRange Color = WholeRange("Farbe", INT32_MIN, INT32_MAX);

// --- settings (the settings file and the registry) ---
// Every value of the settings takes its range from here: the table of the settings variables names one
// for each of its numbers and texts, the other readers of the settings (print settings, fonts, title
// block, legend, map, diagram defaults) pass theirs to the settings file's reading (ReadWhole,
// ReadChoice, ReadNumber, ReadText).

/// The opacity of the hover marking, 0 (clear) to 1 (opaque).
inline constexpr TNumberRange HoverOpacity = DecimalRange("Durchsichtigkeit", 0, 1);
/// A size on the sheet in 1/10 mm that may lie on either side (a position, a distance, an overhang).
inline constexpr TNumberRange SheetSize = WholeRange("Größe", -MaxDrawingSize, MaxDrawingSize, "1/10 mm");
/// A line width in 1/10 mm.
inline constexpr TNumberRange LineWidth = WholeRange("Linienbreite", 0, MaxPenWidth, "1/10 mm");
/// The height of a font on the sheet (1/10 mm): at least a tenth of a millimetre, at most 1 m.
inline constexpr TNumberRange FontHeight = WholeRange("Schrifthöhe", 1, 10000, "1/10 mm");
/// The size of a font in points.
inline constexpr TNumberRange FontPoints = WholeRange("Schriftgröße", 1, MaxFontPoints, "pt");
/// The font size of the inspector bar and the navigator, in points.
inline constexpr TNumberRange InspectorFontSize = WholeRange("Schriftgröße des Inspektors", 6, 20, "pt");
/// The colour scheme of the window: the styles 0 to 9.
inline constexpr TNumberRange ColorSchema = WholeRange("Farbschema", 0, 9);
/// The form of the layer log sheet (its four styles).
inline constexpr TNumberRange LayerListStyle = WholeRange("Schichtenverzeichnis", 0, 3);
/// A set of flags where every bit pattern is one (the columns of the layer table, the description options).
inline constexpr TNumberRange FlagSet = WholeRange("Auswahl", INT32_MIN, INT32_MAX);
/// The KML export: the coordinate pair (0 "x,y", 1 "Rechts-Hoch"), the source system (1 geographic, 2
/// Gauß-Krüger), the datum (1 "PD", 2 "ED50", 10 "WGS84") and the placemark style (0, 1).
inline constexpr TNumberRange KMLField = WholeRange("KML-Koordinaten", 0, 1);
inline constexpr TNumberRange KMLSystem = WholeRange("KML-Ursprungssystem", 1, 2);
inline constexpr TNumberRange KMLDatum = WholeRange("KML-Bezugssystem", 1, 10);
inline constexpr TNumberRange KMLStyle = WholeRange("KML-Stil", 0, 1);
/// The user field of the extraction diagram: 0 "Ganze Zahl 1", 1 "Ganze Zahl 2", 2 "Dezimalzahl".
inline constexpr TNumberRange HeatChartField = WholeRange("Feld der Entzugsleistung", 0, 2);
/// The paper of a view's print settings (an ordinal of the paper table) and the printer's index in the
/// system's list (-1: none chosen).
inline constexpr TNumberRange PaperIndex = WholeRange("Papierformat", 0, PaperDimensionCount - 1);
inline constexpr TNumberRange PrinterIndex = WholeRange("Drucker", -1, 10000);
/// The orientation of a printed page (portrait, landscape).
inline constexpr TNumberRange PageOrientation = WholeRange("Ausrichtung", poPortrait, poLandscape);
/// The style of a pen (solid .. inside frame).
inline constexpr TNumberRange PenStyle = WholeRange("Linienstil", psSolid, psInsideFrame);
/// The raster and the top axis's caption of the blow-count diagram (their enumerations).
inline constexpr TNumberRange RasterStyle = WholeRange("Raster", rstNone, rstRasterZahl);
inline constexpr TNumberRange XLabelStyle = WholeRange("Beschriftung", xbAltitude, xbUser);
/// The title block's placement (alNone .. alCustom), its style, and the alignment of its box captions
/// (taCenter .. taHorzCenter).
inline constexpr TNumberRange TitleAlign = WholeRange("Ausrichtung des Schriftfelds", 0, 6);
inline constexpr TNumberRange TitleStyle = WholeRange("Schriftfeldstil", 0, 2);
inline constexpr TNumberRange TitleBoxTextAlign = WholeRange("Ausrichtung der Beschriftung", 0, 2);
/// The radius of a borehole's mark on the site map (1/10 mm).
inline constexpr TNumberRange MapMarkRadius = WholeRange("Radius", 0, 10000, "1/10 mm");
/// The width of a column of the layer table on the screen, in pixels.
inline constexpr TNumberRange GridColumnWidth = WholeRange("Spaltenbreite", 1, 9999, "px");
/// The longest text a setting holds (a caption, a file name, a web address).
inline constexpr TNumberRange SettingText = WholeRange("Textlänge", 0, 4096, "Zeichen");

// --- kinds and counts of the records (ordinals of their enumerations) ---

/// The side of the blow-count diagram beside the log (left, right, alone).
inline constexpr TNumberRange BlowCountSide = WholeRange("Lage des Schlagzahldiagramms", spLeft, spAlone);
/// The number a borehole is given in the project.
inline constexpr TNumberRange BoreholeNumber = WholeRange("Nummer", INT32_MIN, INT32_MAX);
/// The altitude system of a log or a section (benchmark, sea level, site, surface).
inline constexpr TNumberRange AltSystem = WholeRange("Höhensystem", taBenchmark, taSurface);
/// The style of the levelling staff (normal, ruler).
inline constexpr TNumberRange StaffStyle = WholeRange("Stil der Messlatte", 0, 1);
/// The rule of a sorted list for equal keys (ignore, accept, error).
inline constexpr TNumberRange Duplicates = WholeRange("Duplikatregel", 0, 2);
/// The number of entries of a stored list; its upper bound is what the rest of the file can hold
/// (TStream::CheckCount), a negative count reads as none.
inline constexpr TNumberRange ListCount = WholeRange("Anzahl", 0, INT32_MAX);
/// The level of a unit of the stratigraphy (0 at the top), at most as deep as its units nest.
inline constexpr TNumberRange StrataLevel = WholeRange("Ebene", 0, 64);
/// The index of a borehole in the project's list (-1: none); one beyond the list is found where the
/// list is linked.
inline constexpr TNumberRange BoreholeIndex = WholeRange("Bohrungsindex", -1, INT32_MAX);
/// The number of boreholes of a section less one, as its record stores it (-1: none).
inline constexpr TNumberRange SectionIndexCount = WholeRange("Zahl der Bohrungen", -1, INT32_MAX);
/// The code of the project's reference system, kept as the file gives it.
inline constexpr TNumberRange ReferenceSystem = WholeRange("Bezugssystem", INT32_MIN, INT32_MAX);
/// The index of an item in one of the project's lists (a layer, a placed log or section; -1: none);
/// one beyond the list is found where the list is linked.
inline constexpr TNumberRange ItemIndex = WholeRange("Index", -1, INT32_MAX);
/// The kind of a water level's sign (none, rest, struck, final).
inline constexpr TNumberRange WaterLevelKind = WholeRange("Wasserspiegelsymbol", wlNone, wlEnde);
/// Where a soil's pattern lies in its polygon (full, left, right).
inline constexpr TNumberRange PatternPosition = WholeRange("Musterlage", poFull, poRight);
/// The key of a picture in the field book's database.
inline constexpr TNumberRange PictureKey = WholeRange("Bildnummer", INT32_MIN, INT32_MAX);
/// The kind of a well's pipe or filling (an ordinal of TAusbauSymbol).
inline constexpr TNumberRange WellElementKind = WholeRange("Ausbauart", 0, asHorzFilter);
/// The arrow of a pipe (none, left down, right down).
inline constexpr TNumberRange PipeArrow = WholeRange("Pfeilart", 0, 2);
/// The place of a well element's caption (its twelve positions).
inline constexpr TNumberRange CaptionPosition = WholeRange("Beschriftungsposition", 0, 11);
/// The alignment of a well head's cone (left, right, centre).
inline constexpr TNumberRange ConeAlignment = WholeRange("Ausrichtung des Konus", 0, 2);
/// How a symbol's pattern is laid (dominant, regular, random), the kind of a symbol (layer .. well)
/// and the layer field its description fills (soil, usual name, geological name).
inline constexpr TNumberRange SymbolDrawMethod = WholeRange("Zeichenart", 0, 2);
inline constexpr TNumberRange SymbolKind = WholeRange("Symbolart", skLayer, skAusbau);
inline constexpr TNumberRange SymbolDescField = WholeRange("Beschreibungsfeld", sfSoilDesc, sfGeoName);
/// The height of a stored font (1/10 mm): positive the cell height, negative the em size.
inline constexpr TNumberRange StoredFontHeight = WholeRange("Schrifthöhe", -10000, 10000, "1/10 mm");
/// The size of a diagram's markers (0: none) and the style of its line (none, line, spline, histogram).
inline constexpr TNumberRange MarkerSize = WholeRange("Markergröße", 0, 1000);
inline constexpr TNumberRange DataLineStyle = WholeRange("Linienstil", 0, 3);
/// The number of a sample as files before 3.0 store it (below -9999: none), and the aspect an
/// embedded object is shown in, kept as the file gives it.
inline constexpr TNumberRange OldSampleNumber = WholeRange("Probennummer", INT32_MIN, INT32_MAX);
inline constexpr TNumberRange ObjectAspect = WholeRange("Darstellung", INT32_MIN, INT32_MAX);

// --- charts (diagrams of the logs) ---

/// The number of columns and of rows of a chart's legend, and the side it stands on (left, top,
/// right, bottom).
inline constexpr TNumberRange LegendCells = WholeRange("Legendenfelder", 1, 1000);
inline constexpr TNumberRange LegendSide = WholeRange("Lage der Legende", 0, 3);
/// The number of segments of a chart's axis.
inline constexpr TNumberRange AxisSegments = WholeRange("Unterteilungen", 1, 10000);
/// The size of a chart's font in points, and as older chart records store it (in units of which
/// 1000 make 254 points).
inline constexpr TNumberRange ChartFontSize = WholeRange("Schriftgröße", 0, MaxFontPoints, "pt");
inline constexpr TNumberRange OldChartFontSize = WholeRange("Schriftgröße", 0, MaxFontPoints * 1000 / 254);
/// The width and the height of a chart (1/10 mm; -1: the page's width), and a bound of its axis: any
/// finite number, the axis lays out the widest.
inline constexpr TNumberRange ChartSize = WholeRange("Diagrammgröße", -1, MaxDrawingSize, "1/10 mm");
inline constexpr TNumberRange AxisBound = DecimalRange("Achsengrenze", -1.7976931348623157e308, 1.7976931348623157e308);
/// The share of a split chart's width that its first diagram takes.
inline constexpr TNumberRange SplitRatio = DecimalRange("Aufteilung", 0, 1);
/// How a logo picture's alpha channel is taken (ignored, defined, premultiplied).
inline constexpr TNumberRange AlphaFormat = WholeRange("Alphakanal", 0, 2);
/// The number of bytes of an embedded picture or object; its upper bound is what the rest of the
/// file holds (TStream::CheckCount).
inline constexpr TNumberRange ByteCount = WholeRange("Anzahl Bytes", 0, INT32_MAX);

// --- picture export ---

/// The resolution of a column exported as a raster picture (the size of the picture is bounded
/// apart, by its pixels).
inline constexpr TNumberRange PixelsPerCm = WholeRange("Pixel je cm", 1, 10000);

} // namespace kv::ranges
