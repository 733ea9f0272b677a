#pragma once

#include "messages/Listener.h"

// The interface base of each component on the bus. The controller is the hub: the model,
// the view and the downloader know only the controller and post everything to it.

namespace controller
{

class ControllerIF : public message::Listener
{
};

} // namespace controller

namespace message
{

/** A component that talks to the controller only. */
class ControllerClient : public Listener
{
protected:
    explicit ControllerClient(controller::ControllerIF* controllerToPostTo) : controller(controllerToPostTo)
    {
    }

    /** Where every message of this component goes; not owned. */
    controller::ControllerIF* const controller;
};

} // namespace message

namespace model
{

class ModelInterface : public message::ControllerClient
{
protected:
    using ControllerClient::ControllerClient;
};

} // namespace model

namespace view
{

class ViewInterface : public message::ControllerClient
{
protected:
    using ControllerClient::ControllerClient;
};

} // namespace view

namespace downloader
{

class DownloaderInterface : public message::ControllerClient
{
protected:
    using ControllerClient::ControllerClient;
};

} // namespace downloader
