#pragma once

class QWidget;

// A sheet of every kit control in every state.
namespace Gallery {

QWidget* build();

} // namespace Gallery
