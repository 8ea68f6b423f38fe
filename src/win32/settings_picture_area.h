#pragma once
// The settings dialog's picture area: the built-in card or the author's
// picture, with what lies above it: the two highlight images and the
// transparent hot areas (the support notice's two lines and the home page's
// address). Mouse events go to the topmost visible part under the pointer, as
// they would to separate controls. Everything is drawn at the area's DPI from
// the designed sizes; the card and the highlights are the executable's bitmap
// resources "ConfigCard", "ConfigSupport" and "ConfigWebSite".
#include "config/card_highlights.h"
#include "base/device_pixels.h"
#include "imaging/bitmap.h"
#include "win32/window.h"

#include <functional>

namespace ssaver::win32 {

class SettingsPictureArea : public Window {
public:
    // The area's size in designed pixels, as laid out for 96 DPI.
    static constexpr int kDesignedWidth = kCardWidth;
    static constexpr int kDesignedHeight = kCardHeight;

    struct Events {
        std::function<void()> pointerOverPicture, pointerOverSupportArea, pointerOverHomePageArea,
            supportAreaClicked, homePageAreaClicked;
    };
    // At (0, 0) of `parent`, sized for `dpi`.
    SettingsPictureArea(HWND parent, int dpi, Events events);

    // Sizes the area and draws every picture anew for `dpi`.
    void setDpi(int dpi);
    void setHotAreasVisible(bool visible) { hotAreas_ = visible; }
    bool supportVisible() const { return supportVisible_; }
    bool webSiteVisible() const { return webSiteVisible_; }
    void setSupportVisible(bool visible);
    void setWebSiteVisible(bool visible);
    // The author's picture in the card's place; empty: the card.
    void setPicture(const Bitmap& picture);

protected:
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    enum class Part { None, Picture, Highlight, SupportArea, HomePageArea };

    DeviceBox box(const DeviceBox& designed) const { return toDevicePixels(designed, dpi_); }
    Part hitTest(POINT point) const;
    void pointerOver(Part part);
    void invalidate(const DeviceBox& designed);
    void paint();

    Events events_;
    int dpi_ = kDesignDpi;
    // As designed, and as shown at the current DPI.
    Bitmap card_, support_, webSite_;
    Bitmap picture_;  // the author's; empty: the card
    Bitmap shownCard_, shownSupport_, shownWebSite_, shownPicture_;
    bool hotAreas_ = true;
    bool supportVisible_ = false;
    bool webSiteVisible_ = false;
    Part pressed_ = Part::None;
};

}  // namespace ssaver::win32
