/*
 * Builds the application style: Fusion, wrapped in a proxy that lets Fusion paint a push button,
 * check box, radio button, combo box, spin box or tool button and then draws a two-pixel rectangle
 * around it in the palette's highlight colour when its option carries the focus state. Fusion's
 * own focus-rectangle primitive is dropped. NewFocusStyle hands the caller sole ownership of the
 * style.
 */
#include "ui/FocusStyle.h"

#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

namespace kelvaro
{

namespace
{

constexpr int kRingWidth = 2;

class FocusStyle : public QProxyStyle
{
public:
    // QProxyStyle takes ownership of the Fusion style it is given here.
    FocusStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        // The base control is painted first, so the ring lies on top of it.
        QProxyStyle::drawControl(element, option, painter, widget);
        if (element == CE_PushButton || element == CE_CheckBox || element == CE_RadioButton)
            DrawRing(option, painter);
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override
    {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        if (control == CC_ComboBox || control == CC_SpinBox || control == CC_ToolButton)
            DrawRing(option, painter);
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        // The ring replaces Fusion's own faint mark.
        if (element == PE_FrameFocusRect)
            return;
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

private:
    static void DrawRing(const QStyleOption* option, QPainter* painter)
    {
        if (!(option->state & State_HasFocus))
            return;
        // Save and restore return the painter to the caller with its pen, brush and hints
        // unchanged.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(option->palette.color(QPalette::Highlight), kRingWidth));
        // Inset by one pixel on each side so that the two-pixel pen, which is centred on the
        // rectangle's edge, stays within the control's rect; antialiasing is off to keep the edges
        // sharp.
        painter->drawRect(option->rect.adjusted(1, 1, -1, -1));
        painter->restore();
    }
};

} // namespace

std::unique_ptr<QStyle> NewFocusStyle()
{
    return std::make_unique<FocusStyle>();
}

} // namespace kelvaro
