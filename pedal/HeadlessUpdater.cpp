#include "pedal/HeadlessUpdater.h"

namespace pedal
{

HeadlessUpdater::HeadlessUpdater(view::ViewInterface& view, Options options)
    : automatic(options.automatic), theFirmware(std::make_unique<FirmwareClass>()),
      theController(std::make_unique<controller::Controller>()),
      theModel(std::make_unique<model::Model>(theController.get(), theFirmware.get(), true))
{
    auto ownedRig = std::make_unique<PedalRig>(options.rig);
    rig = ownedRig.get();
    link = std::make_unique<midi::Midi>(false, std::move(ownedRig));
    theDownloader = std::make_unique<downloader::Downloader>(theController.get(), link.get(), automatic,
                                                             options.acknowledgements, false, true);

    theController->setModel(theModel.get());
    theController->setView(&view);
    theController->setDownloader(theDownloader.get());
}

HeadlessUpdater::~HeadlessUpdater() = default;

void HeadlessUpdater::start()
{
    theController->start(automatic ? 0 : 1);
}

void HeadlessUpdater::destroyDownloader()
{
    theController->setDownloader(nullptr);
    theDownloader.reset();
}

} // namespace pedal
