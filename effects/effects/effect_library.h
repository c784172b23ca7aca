#pragma once

#include <filesystem>
#include <vector>

class CEffectInf;
class CInstance;
class CMovieModel;
class CSymbolBundle;

// What the effect library's exports do, with the folder of the effect files given (the plug-in passes its
// own folder). Nothing throws: a failure gives 0 frames and leaves what was built in the bundle, which the
// caller frees as usual.

// Builds effect entry `index` of the instance into the bundle (the clip as its main timeline, every
// sub-clip, shape and style in its lists) and writes the frame count and end frame back into the entry;
// returns the frames, 0 or less when nothing was made. The instance is otherwise left unchanged.
int CreateEffectFromFolder(const std::filesystem::path& folder, CMovieModel* movie, CInstance* instance,
                           CSymbolBundle* bundle, int index);
// The defaults that the category file fixes (its flagged keys) into the parameters.
int FillDefaultEffectInf(const std::filesystem::path& folder, CEffectInf* info);
// The pieces the instance's first effect animates (the normalised instance itself when it does not break
// apart), appended to the list; the list's instances are the library's, freed by FreeEffectSymbols.
int CollectEffectSymbols(CMovieModel* movie, CInstance* instance, std::vector<CInstance*>* list);
void FreeEffectSymbols(std::vector<CInstance*>* list);
// Frees everything the bundle holds.
int ReleaseEffectBundle(CSymbolBundle* bundle);
