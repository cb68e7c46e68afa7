#pragma once
// The dialog "Kartenbild georeferenzieren": the world coordinates of the lower-left and upper-right
// corners of the map's background picture, shown beside the picture and its size in pixels.

#include "core/project/background_picture.h"

#include <QDialog>

class QDialogButtonBox;
class QLabel;
class QLineEdit;

namespace kv::gui {

class TGeoRefDlg : public QDialog {
    Q_OBJECT
public:
    /// The name under which the dialog is registered as editor of a background picture.
    static constexpr const char* EditorName = "TGeoRefDlg";

    explicit TGeoRefDlg(QWidget* Parent = nullptr);

    /// Shows the picture, its size and its corners (up to 12 significant digits, the user's decimal
    /// separator).
    void SetPicture(const TBackgroundPict& Pict);
    /// Converts the four edits as numbers of the user's locale into X1, Y1, X2, Y2. False, with
    /// ErrorText and the edit to correct, when one is no number or the corners share an x or a y
    /// (a picture without width or height cannot be placed).
    bool ReadCorners(double& X1, double& Y1, double& X2, double& Y2, QString& ErrorText,
                     QLineEdit*& Field) const;

    /// Shows the dialog for the picture; after OK the corners are taken over (true); Cancel changes
    /// nothing. OK with values that cannot be taken shows why and keeps the dialog open.
    static bool Execute(TBackgroundPict& Pict, QWidget* Parent = nullptr);

    QLabel* LblImageSize = nullptr;
    QLabel* Image1 = nullptr;
    QLineEdit* edtllx = nullptr;
    QLineEdit* edtlly = nullptr;
    QLineEdit* edturx = nullptr;
    QLineEdit* edtury = nullptr;
    QLabel* ErrorLabel = nullptr;
    QDialogButtonBox* Buttons = nullptr;

public slots:
    /// OK: closes only when the corners can be taken.
    void accept() override;
};

/// The message of corners that share an x or a y.
extern const QString EqualCornersMessage;

/// Registers the dialog as the editor "TGeoRefDlg" of a TBackgroundPict (the map's EditGeoreference).
void RegisterGeoRefEditor();

} // namespace kv::gui
