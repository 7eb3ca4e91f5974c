#pragma once

#include "views/peliskui/MControlFont.h"

namespace PeliskUI {

// A button with an icon and a caption ("CIconButton"), such as the record button. The icon
// sits at the left; the caption fills the text rectangle (relative to the button), by default
// the rest of the button. A click reports event 2.
class CIconButton : public MControlFont {
    Q_OBJECT
  public:
    explicit CIconButton(QWidget* parent = nullptr);

    bool SetIconImage(const QString& name, int states = 1);
    void SetTextRect(const MRect& rect);
    // Marks a state the user must notice (a recording running): a red outline that breathes
    // slowly and a red caption. Off by default.
    void SetAlert(bool alert);
    bool GetAlert() const { return m_alert; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

  private:
    SkinImage m_icon;
    bool m_alert = false;
    int m_alertTimer = 0;
    int m_alertPhase = 0;  // 0...31, one breath
    MRect m_textRect;
    bool m_hasTextRect = false;
};

}  // namespace PeliskUI
