#pragma once
#include "entity_avatar.h"

class QToolButton;

namespace tv {

// A picture the user may change: the entity's avatar with a small round camera button on its
// lower corner. Clicking the camera (and, when clickable, the avatar itself) asks for a new one.
class AvatarPicker : public QWidget {
    Q_OBJECT
public:
    explicit AvatarPicker(EntityAvatar::Params params, QWidget* parent = nullptr);

    EntityAvatar* avatar() const { return m_avatar; }
    QToolButton* cameraButton() const { return m_camera; }
    void setAvatarClickable(bool clickable);

signals:
    void pickRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void placeCamera();
    void restyle();

    EntityAvatar* m_avatar;
    QToolButton* m_camera;
    bool m_avatarClickable = false;
};

} // namespace tv
