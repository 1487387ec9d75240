#pragma once
// A height field: an (nx + 1) × (nz + 1) grid over width × depth, centred on the origin, whose
// heights are one colour channel of a picture scaled to [0, height].
//
// The picture is the resource named by the terrain data file ("name.ext", looked up in the
// program's resource directory), or the file itself when the name holds a directory part. A
// missing or unreadable picture, or a channel other than 0–3 (R, G, B, A), gives an empty mesh
// and an ERROR line.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "geometry/uq3d_primitive.h"

class UQ3DTerrainMesh : public UQ3DPrimitive {
public:
    UQ3DTerrainMesh(std::string terrainDataFile, std::uint32_t channel, float width, float depth, float height, int nx,
                    int nz);
    static std::shared_ptr<UQ3DTerrainMesh> meshWithTerrainDataFile(std::string terrainDataFile,
                                                                    std::uint32_t channel, float width, float depth,
                                                                    float height, int nx, int nz);

    void fillVertexData(UQ3DFloatArray& vertices, UQ3DUShortArray& indices) override;
    std::uint32_t estimatedVertexSize() const override;
    std::uint32_t estimatedIndicesSize() const override;

protected:
    const char* primitiveName() const override { return "UQ3DTerrainMesh"; }
    std::optional<std::string> parameterProblem() const override;

private:
    // The picture's file, or nothing when the name finds none.
    std::optional<std::filesystem::path> locateImage() const;

    std::string _terrainDataFile;
    std::uint32_t _channel;
    float _width, _depth, _height;
    int _nx, _nz;
};
