/*
 * Ties the name "DesktopAdPresenter" to its component class, for templates that use it.
 */
#include "platform/ads/AdsComponents.h"

#include "engine/resources/Template.h"
#include "platform/ads/DesktopAdPresenter.h"

namespace bt {

void RegisterAdsComponents() { ComponentRegistry::RegisterType<DesktopAdPresenter>("DesktopAdPresenter"); }

}  // namespace bt
