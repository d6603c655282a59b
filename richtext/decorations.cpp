// SPDX-License-Identifier: MIT
#include "decorations.h"

#include <QAbstractTextDocumentLayout>
#include <QPaintEngine>
#include <QPainter>

namespace {

// A paint engine that hands every drawing on to another painter, under that painter's own
// transformation and clip, except the text.
class WithoutText : public QPaintEngine {
public:
    // Claiming all features makes QPainter hand transforms, brushes and opacity on as state
    // instead of emulating them first.
    explicit WithoutText(QPainter &target) : QPaintEngine(AllFeatures), m_target(target) {}

    bool begin(QPaintDevice *) override {
        // Taken once, before any drawing: updateState replaces the target's transform, so reading
        // it again later would add the layout's own shifts twice.
        m_base = m_target.transform();
        return true;
    }
    bool end() override { return true; }
    Type type() const override { return User; }

    // The layout sets no clip of its own; the target keeps its one.
    void updateState(const QPaintEngineState &state) override {
        const DirtyFlags dirty = state.state();
        if (dirty & DirtyPen)
            m_target.setPen(state.pen());
        if (dirty & DirtyBrush)
            m_target.setBrush(state.brush());
        if (dirty & DirtyBrushOrigin)
            m_target.setBrushOrigin(state.brushOrigin());
        // setTransform replaces rather than adds, so the base goes into the product each time,
        // applied last: a shift of 10 under a base shift of 50 gives 60.
        if (dirty & DirtyTransform)
            m_target.setTransform(state.transform() * m_base);
        if (dirty & DirtyHints)
            m_target.setRenderHints(state.renderHints());
        if (dirty & DirtyOpacity)
            m_target.setOpacity(state.opacity());
        if (dirty & DirtyCompositionMode)
            m_target.setCompositionMode(state.compositionMode());
    }

    void drawRects(const QRectF *rects, int count) override { m_target.drawRects(rects, count); }
    void drawRects(const QRect *rects, int count) override { m_target.drawRects(rects, count); }
    void drawLines(const QLineF *lines, int count) override { m_target.drawLines(lines, count); }
    void drawLines(const QLine *lines, int count) override { m_target.drawLines(lines, count); }
    void drawPath(const QPainterPath &path) override { m_target.drawPath(path); }
    void drawPolygon(const QPointF *points, int count, PolygonDrawMode mode) override {
        // A polyline stays open and unfilled. Of the closed modes only winding needs its own rule;
        // a convex polygon fills alike under either.
        if (mode == PolylineMode)
            m_target.drawPolyline(points, count);
        else
            m_target.drawPolygon(points, count, mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
    }
    void drawPixmap(const QRectF &rect, const QPixmap &pixmap, const QRectF &source) override {
        m_target.drawPixmap(rect, pixmap, source);
    }
    void drawImage(const QRectF &rect, const QImage &image, const QRectF &source,
                   Qt::ImageConversionFlags flags) override {
        m_target.drawImage(rect, image, source, flags);
    }
    // The override must be here though empty: the base class turns text into paths, which would
    // reach the target through drawPath.
    void drawTextItem(const QPointF &, const QTextItem &) override {}

private:
    QPainter &m_target;
    QTransform m_base;
};

// The device the layout paints on: the target's measures, the engine above.
class WithoutTextDevice : public QPaintDevice {
public:
    // The target must already be active, since its device is dereferenced here, and must outlive
    // this object, which keeps only references.
    explicit WithoutTextDevice(QPainter &target) : m_engine(target), m_device(*target.device()) {}
    QPaintEngine *paintEngine() const override { return &m_engine; }

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth: return m_device.width();
        case PdmHeight: return m_device.height();
        case PdmWidthMM: return m_device.widthMM();
        case PdmHeightMM: return m_device.heightMM();
        case PdmNumColors: return m_device.colorCount();
        case PdmDepth: return m_device.depth();
        case PdmDpiX: return m_device.logicalDpiX();
        case PdmDpiY: return m_device.logicalDpiY();
        case PdmPhysicalDpiX: return m_device.physicalDpiX();
        case PdmPhysicalDpiY: return m_device.physicalDpiY();
        case PdmDevicePixelRatio: return m_device.devicePixelRatio();
        case PdmDevicePixelRatioScaled:
            // Metrics are integers, so the ratio travels multiplied by Qt's fixed scale and is
            // divided again by the reader: 1.5 times 65536 goes out as 98304.
            return qRound(m_device.devicePixelRatioF() * devicePixelRatioFScale());
        }
        return 0;
    }

private:
    // Mutable because paintEngine() is const yet must give out an engine that can be changed.
    mutable WithoutText m_engine;
    const QPaintDevice &m_device;
};

} // namespace

void drawDecorations(QPainter &painter, QAbstractTextDocumentLayout &layout, const QRectF &area) {
    painter.save();
    // Intersecting keeps the caller's own clip in force. It is set on the target because
    // updateState passes no clip on.
    painter.setClipRect(area, Qt::IntersectClip);
    {
        WithoutTextDevice device(painter);
        // Declared after the device so that it is destroyed, and its painting ended, before the
        // device goes and the target's state is restored.
        QPainter drawing(&device);
        QAbstractTextDocumentLayout::PaintContext context;
        // Lets the layout pass over what lies outside the area; the painter's clip cuts what
        // straddles its edge.
        context.clip = area;
        layout.draw(&drawing, context);
    }
    painter.restore();
}
