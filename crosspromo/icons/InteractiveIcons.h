// Interactive icons: small tappable images of the maker's other games. The icon unit serves them
// from its ad queues like the other units, but no two live icons promote the same game. An icon
// loads its image from the downloaded file, reports its impression once the image is shown, and
// opens the promoted game's store or page when tapped. Main thread.
#pragma once

#include <map>
#include <functional>
#include <memory>
#include <string>

#include "crosspromo/service/AdUnitControllers.h"
#include "engine/render/Texture.h"
#include "framework/host/IHostService.h"
#include "framework/utility/MulticastEvent.h"

namespace Velloran::CrossPromo {

class InteractiveIcon;

// The image of one icon, read from local storage. An image that does not load leaves the display
// without a texture (IsReady false) and reports the failure.
class IconDisplay {
public:
    // Largest image file and side an icon accepts.
    static constexpr std::uintmax_t kMaxImageBytes = 2u << 20;
    static constexpr int kMaxImageSide = 1024;

    IconDisplay(std::string iconId, std::string path) : id(std::move(iconId)), assetPath(std::move(path)) {}

    const std::string id;
    const std::string assetPath;
    bool hidden = false;

    bool IsReady() const { return tex_ != nullptr; }
    // The loaded texture, or null with the warning "Texture has not been loaded yet.".
    engine::Texture2D* Tex() const;
    // Starts reading the image (next frame, on the main thread); `done` tells whether it loaded.
    void Load(std::function<void(bool)> done);
    void Unload() { tex_.reset(); }

    // Decodes an icon image file, within the size limits; null when it does not load.
    static std::unique_ptr<engine::Texture2D> ReadImage(const std::string& path);

private:
    std::unique_ptr<engine::Texture2D> tex_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

public:
    ~IconDisplay() { *alive_ = false; }
};

class InteractiveIconsController;

class InteractiveIcon : public IAd, public std::enable_shared_from_this<InteractiveIcon> {
public:
    static constexpr AdUnit kAdUnit = AdUnit::InteractiveIcon;

    InteractiveIcon(std::string iconId, std::string imagePath, DisplayedAdInfo info, InteractiveIconsController* controller,
                    CrossPromoService* service);

    const std::string id;
    const std::string asset;
    DisplayedAdInfo adInfo;

    MulticastEvent<> Shown, Hidden, ShowFailed, Clicked;
    bool IsVisible = false;
    bool IsUnloaded = false;
    bool impressionTracked = false;

    void Show() override;
    void Click() override;
    void Hide() override;
    void Destroy() override;
    void Impress() override;

    // The loaded image, or null (with a warning) before Show or before it has loaded.
    engine::Texture2D* Tex() const;
    bool IsReady() const { return iconDisplay && iconDisplay->IsReady(); }
    // Tells the icon its controller is gone.
    void ForgetController() { controller_ = nullptr; }

private:
    std::unique_ptr<IconDisplay> iconDisplay;
    InteractiveIconsController* controller_;
    CrossPromoService* service_;
};

class InteractiveIconsController : public AdUnitControllerBase {
public:
    // Most icons alive at once.
    static constexpr std::size_t kMaxIcons = 32;

    using AdUnitControllerBase::AdUnitControllerBase;
    ~InteractiveIconsController() override;
    AdUnit SupportedAdUnit() const override { return AdUnit::InteractiveIcon; }
    // Listens to the host's application focus (nothing is done with it yet).
    void Initialize() override;
    void Deinitialize() override;
    std::shared_ptr<IAd> GetAdForPlacement(const std::string& placement) override;
    void OnAdUnloaded(const std::string& adId);

    const std::map<std::string, std::weak_ptr<InteractiveIcon>>& icons() const { return icons_; }

protected:
    bool RequiresHostContent() const override { return false; }

private:
    bool IsPromoted(const std::string& appId) const;

    std::map<std::string, std::weak_ptr<InteractiveIcon>> icons_;
    std::weak_ptr<IHostService> host_;
    HandlerId applicationFocusHandler_ = 0;
};

using InteractiveIconsAdController = InteractiveIconsController;

}  // namespace Velloran::CrossPromo
