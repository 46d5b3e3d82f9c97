// The loading screen: the splash image centred on a black background, with
// a red ring that grows counter-clockwise from the bottom as bytes arrive.
#pragma once

#include <cstdint>
#include <memory>

#include "AppFramework.h"
#include "Host/Bitmap.h"
#include "Host/Shape.h"

class CPreloader : public framework::LoadingScreen {
public:
    // backImage may be null (no splash).
    explicit CPreloader(std::unique_ptr<host::Bitmap> backImage);
    ~CPreloader() override;

    void setPreloader(framework::DownloadMonitor* monitor) override;
    void initialize(int displayWidth, int displayHeight) override;

    void progressEventHandler(double bytesLoaded, double bytesTotal);
    void initCompleteEventHandler();

    // Step between two strokes of the ring, in radians.
    static constexpr double kAngleStep = 0.001;

    double radius = 105;
    double size = 7;
    int32_t color = 0xFF0000;
    int32_t colorBack = 0;
    int32_t xCenter = -1;
    int32_t yCenter = -1;
    double currentAngle;
    int32_t xImage = 0;
    int32_t yImage = 0;

    const host::BitmapNode& backImage() const { return *backImageNode_; }
    const host::Shape& ring() const { return *ring_; }
    const host::Shape& background() const { return *background_; }

private:
    void stroke(double angle, double fromRadius, double toRadius, double alpha);

    std::unique_ptr<host::Bitmap> backImageBitmap_;
    // The screen's own drawing, beneath both children.
    std::unique_ptr<host::Shape> background_;
    std::unique_ptr<host::BitmapNode> backImageNode_;
    std::unique_ptr<host::Shape> ring_;
};
