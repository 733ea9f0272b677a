#include "app/Assembly.h"

#include "platform/PaintNow.h"

namespace app
{

namespace
{
// The link and the downloader speak the pedal's short request forms and read its SVN
// number as a number.
constexpr bool withSuffix = false;
constexpr bool svnAsNumber = true;
} // namespace

Assembly::Assembly(Options options, const ViewFactory& makeView, const LinkFactory& makeLink)
    : autoUpdate(options.autoUpdate)
{
    firmware = std::make_unique<FirmwareClass>();
    controller = std::make_unique<controller::Controller>();
    view = makeView(controller.get());
    model = std::make_unique<model::Model>(controller.get(), firmware.get(), svnAsNumber);
    midi = makeLink();
    downloader = std::make_unique<downloader::Downloader>(controller.get(), midi.get(), options.autoUpdate,
                                                          options.waitForAcks, withSuffix, svnAsNumber);
    // A stand-in image written into a real pedal would leave it without firmware.
    if (firmware->isTestImage())
        downloader->sendOnlyToSimulatedPedals();
    // A window that keeps showing an older text while the search holds the message thread
    // looks stuck: at start-up the product line comes just before the first search.
    downloader->beforeHoldingTheMessageThread(platform::paintNow);

    controller->setModel(model.get());
    controller->setView(view.get());
    controller->setDownloader(downloader.get());
}

Assembly::~Assembly() = default;

void Assembly::start()
{
    controller->start(autoUpdate ? 0 : 1);
}

void Assembly::destroyDownloader()
{
    controller->setDownloader(nullptr);
    downloader.reset();
}

} // namespace app
