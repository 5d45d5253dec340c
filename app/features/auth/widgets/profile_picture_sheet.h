#pragma once
#include "core/widgets/bottom_sheet.h"

class QPushButton;

namespace tv {

// Asks where the new owner's photo comes from: the camera or the picture files.
class ProfilePictureSheet : public BottomSheet {
    Q_OBJECT
public:
    explicit ProfilePictureSheet(QWidget* parent = nullptr);

    // Opens a sheet over the parent's window; it deletes itself once closed.
    static ProfilePictureSheet* open(QWidget* parent);

    QPushButton* cameraOption() const { return m_camera; }
    QPushButton* galleryOption() const { return m_gallery; }

signals:
    // Sent once the sheet has closed on a choice.
    void sourceChosen(bool preferCamera);

private:
    QPushButton* m_camera;
    QPushButton* m_gallery;
};

} // namespace tv
