/*
 * Ties a builder to its movie and job and hands out the result it holds: both build calls return
 * that pointer as it stands, and WriteSwf answers -1 without touching a file.
 */
#include "editor/document/build/movie_builder.h"

#include "compiler/swf_compiler.h"
#include "editor/document/build/build_job.h"
#include "model/movie_model.h"

CMovieBuilder::CMovieBuilder(CMovieModel* movie, CMovieBuildJob* job) : m_movie(movie), m_job(job) {
    CreateCompiler();
}

CMovieBuilder::~CMovieBuilder() = default;

SWFMovieData::CMovie* CMovieBuilder::BuildMovie() { return m_result.get(); }

SWFMovieData::CMovie* CMovieBuilder::BuildPreview(CInstance*, double, double) { return m_result.get(); }

int CMovieBuilder::WriteSwf(const std::string&) { return -1; }
