#pragma once
// The input wiring diagrams "B0".."B22", one per input type (its position in the type list), drawn
// in code: the panel's zone terminal and COM, the loop, and the detector contacts with their
// end-of-line resistors as the type's text names them. Four zone labels (Z, Z1, Z2, Z3) sit on a
// diagram; which are shown and what they read depends on the type and on the input's number.

#include <QPixmap>
#include <QPoint>
#include <QString>
#include <QWidget>

#include <array>

class QLabel;

namespace qor
{

// "B" followed by the type position.
QString wiringPictureName(int type);

struct WiringPicture {
    QPixmap pixmap;
    std::array<QPoint, 4> anchors; // where Z, Z1, Z2 and Z3 sit on the picture
};
// The diagram of the type at position `type` of the input type list (23 pictures, 0..22; any other
// position gives the empty terminal).
WiringPicture wiringPicture(int type);

struct ZoneLabels {
    std::array<bool, 4> shown{}; // Z, Z1, Z2, Z3
    std::array<QString, 4> text;
};
// The labels of input record r with b board inputs: with an input expansion enabled every label
// reads "Z" + r; without, the zones of a double or triple type read the paired inputs' numbers.
ZoneLabels wiringLabels(int type, int record, int boardInputs, bool expansion);

// The diagram box's picture with its four labels (LabelZ, LabelZ1, LabelZ2, LabelZ3).
class WiringView : public QWidget
{
    Q_OBJECT
  public:
    explicit WiringView(QWidget* parent = nullptr);

    void showDiagram(int type, const ZoneLabels& labels);
    // The name of the picture shown ("B5"), empty before the first.
    QString pictureName() const { return pictureName_; }
    QLabel* zoneLabel(int i) const { return labels_[size_t(i)]; }

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void placeLabels();

    WiringPicture picture_;
    QString pictureName_;
    std::array<QLabel*, 4> labels_{};
};

} // namespace qor
