/*
 * Makes the result and selection screens known to the template registry and plugs them into Seams,
 * so that the code that wins a level or asks for the level list can open windows without including
 * them. The callbacks capture nothing: the level or chapter arrives as an argument and goes on to
 * the window as a pointer. ListScrollRect is the one type here that also reads settings from its
 * template.
 */
#include "screens/LevelScreensComponents.h"

#include "ads/AdsCommon.h"
#include "engine/resources/FieldTable.h"
#include "engine/resources/Template.h"
#include "level/LevelData.h"
#include "level/Seams.h"
#include "profile/UserModel.h"
#include "screens/ChapterItemView.h"
#include "screens/ChapterView.h"
#include "screens/ConfettiFall.h"
#include "screens/LevelItemView.h"
#include "screens/LevelListView.h"
#include "screens/LevelPicture.h"
#include "screens/ListScrollRect.h"
#include "screens/MultMoneyView.h"
#include "screens/ResultView.h"
#include "screens/ThreeStarView.h"
#include "screens/TurntableView.h"
#include "windows/UIManager.h"

namespace bt {

namespace {

// Pairs each template key with the member it fills. The strings are what the templates spell, so
// renaming a member must leave its string alone.
const FieldTable<ListScrollRect> kListFields = FieldTable<ListScrollRect>("ListScrollRect")
                                                   .Field("columns", &ListScrollRect::columns)
                                                   .Field("isAdaptive", &ListScrollRect::isAdaptive)
                                                   .Field("CellSize", &ListScrollRect::CellSize)
                                                   .Field("Spacing", &ListScrollRect::Spacing)
                                                   .Field("isCenter", &ListScrollRect::isCenter)
                                                   .Field("offsetMaxDown", &ListScrollRect::offsetMaxDown)
                                                   .Field("GroupSize", &ListScrollRect::GroupSize);

void ReadListScrollRect(ListScrollRect& l, const Json& f, TemplateContext& ctx) {
  kListFields.Read(l, f, ctx);
  // Checked after the read, so defaults count too: a template that gives neither setting passes
  // with 1 column and 100 by 100 cells, while a CellSize of (100, 0) fails. The list divides by
  // both values when it works out lines and views.
  if (l.columns < 1 || l.CellSize.x <= 0 || l.CellSize.y <= 0)
    ctx.Fail(ctx.Source() + ": ListScrollRect needs columns >= 1 and a positive CellSize");
}

}  // namespace

void RegisterLevelScreensComponents() {
  ComponentRegistry::RegisterType<ResultView>("ResultView");
  ComponentRegistry::RegisterType<ConfettiFall>("ConfettiFall");
  ComponentRegistry::RegisterType<LevelPictureBehind>("LevelPictureBehind");
  ComponentRegistry::RegisterType<ThreeStarView>("ThreeStarView");
  ComponentRegistry::RegisterType<MultMoneyView>("MultMoneyView");
  ComponentRegistry::RegisterType<TurntableView>("TurntableView");
  ComponentRegistry::RegisterType<ChapterView>("ChapterView");
  ComponentRegistry::RegisterType<LevelListView>("LevelListView");
  ComponentRegistry::RegisterType<ChapterItemView>("ChapterItemView");
  ComponentRegistry::RegisterType<LevelItemView>("LevelItemView");
  ComponentRegistry::RegisterType<ListScrollRect>("ListScrollRect", ReadListScrollRect);

  Seams::Screens& screens = Seams::Get().screens;
  // The grade the result window shows is stored at the win already; the
  // window stores it again (and an earned third star) when it opens.
  screens.levelWon.Set([](LevelData& data) { UserModel::Inst().SavePassLevel(data.key, data.starNum); });
  // Both windows sit over a picture of the finished level, taken before the
  // stage goes (the scene destroys it once the window is open).
  screens.openResultView.Set([](LevelData& data) {
    // The capture has to come first: LevelPictureBehind asks for the last picture in its Awake,
    // and would find an older one or hide its node.
    LevelPicture::Capture();
    UIManager::OpenWindow<ResultView>(&data);
  });
  screens.openThreeStarView.Set([](LevelData& data) {
    LevelPicture::Capture();
    UIManager::OpenWindow<ThreeStarView>(&data);
  });
  // LevelListView::Init looks for exactly this pointer type in args[0] and keeps it, so the
  // chapter must outlive the window.
  screens.openLevelList.Set([](const ChapterTemplate& chapter) { UIManager::OpenWindow<LevelListView>(&chapter); });
  // Fitted windows keep their controls out of the ad banner.
  screens.bannerStrip.Set([] {
    // Worked out anew on each call, so a banner that changes size or moves between top and bottom
    // is seen the next time a window asks.
    return BannerStrip{AdsCommon::GetAdsRealSize().y, AdsCommon::GetAdsLastPos() == AdsPosition::Top};
  });
}

}  // namespace bt
