#pragma once

#include <memory>

class IPlayerFiles;

// Installs the factory of player views over the files for every CShockwaveflash made afterwards.
void InstallMoviePlayerView(std::shared_ptr<const IPlayerFiles> files);
