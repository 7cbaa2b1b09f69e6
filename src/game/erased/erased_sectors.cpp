/*
 * Turns a disc sector that is being erased into a loose physical copy and later returns the copy
 * to its pool. ErasedSectorsSpawner gathers the chart element's look and pose, spawns a sector
 * from the pool with them, detaches it and remembers it until Clear. ErasedSector dresses itself
 * in Reinitialize, starts moving in Detach and ends in Despawn, with the despawned flag guarding
 * against a second return. ErasedSectorsFactory builds new copies from the template configured for
 * an id.
 */
#include "game/erased/erased_sectors.h"

#include <limits>
#include <stdexcept>


namespace Orvane::Splotter {
namespace {

// The centre of the mesh's bounds as drawn (world), or the object's position for an empty mesh.
glm::vec3 WorldBoundsCentre(const Platform::MeshRenderer& renderer) {
    glm::mat4 world = renderer.GetTransform().WorldMatrix();
    // Column 3 of the world matrix is the object's position. Without this exit an empty mesh would
    // leave lo and hi at their extreme start values.
    if (!renderer.mesh || renderer.mesh->vertices.empty()) return glm::vec3(world[3]);
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (const auto& v : renderer.mesh->vertices) {
        // Vertices are moved to world space before the minimum and maximum are taken, so the box
        // is aligned to the world axes and fits the mesh as rotated and scaled.
        glm::vec3 p(world * glm::vec4(v.position, 1.0f));
        lo = glm::min(lo, p), hi = glm::max(hi, p);
    }
    return (lo + hi) * 0.5f;
}

// The kit rebuilds a sector's mesh in place when the disc is laid out again; the copy keeps the
// shape it had when it was erased.
std::shared_ptr<Platform::Mesh> Snapshot(const std::shared_ptr<Platform::Mesh>& mesh) {
    if (!mesh) return nullptr;
    auto copy = std::make_shared<Platform::Mesh>();
    copy->vertices = mesh->vertices;
    copy->indices = mesh->indices;
    copy->closed = mesh->closed;
    return copy;
}

}  // namespace

// Keeps bare pointers, so both objects must outlive the sector. It has to run before Detach,
// because Activate draws from random.
void ErasedSector::Inject(ErasedSectorsPool& pool, Levels::IRandom& randomSource) {
    erasedSectorsPool = &pool;
    random = &randomSource;
}

void ErasedSector::Awake() { FindParts(); }

void ErasedSector::FindParts() {
    // Reinitialize, Activate and Awake all come through here, in whichever order; once both parts
    // are found, later calls return at once.
    if (meshRenderer && rigidbody) return;
    meshRenderer = Owner().GetComponent<Platform::MeshRenderer>();
    rigidbody = Owner().GetComponent<Platform::Rigidbody>();
    if (!meshRenderer || !rigidbody) throw std::logic_error("Erased sector " + Owner().Name() + " needs a MeshRenderer and a Rigidbody");
}

void ErasedSector::Reinitialize(const ErasedSectorReinitializingInfo& info) {
    // Arms Despawn again: the flag starts out true, and a pooled sector still has it set from its
    // last use.
    despawned = false;
    FindParts();  // a copy made inactive has not woken yet

    meshRenderer->mesh = Snapshot(info.mesh);
    meshRenderer->sharedMaterial = info.material;
    meshRenderer->SetPropertyBlock(info.materialPropertyBlock);

    auto& transform = GetTransform();
    transform.SetPosition(info.Position);
    transform.SetRotation(info.Rotation);
    transform.localScale = info.Scale;

    // A reused body may still carry gravity and motion from its previous fall, so all three are
    // reset.
    rigidbody->SetUseGravity(false);
    rigidbody->SetVelocity(glm::vec3(0.0f));
    rigidbody->SetAngularVelocity(glm::vec3(0.0f));
    // Needs the new mesh and pose, so it must stay after both are set. The centre is found in
    // world space, and the inverse matrix turns it into the local point the body takes. The copy
    // then spins about the middle of its shape even when the mesh lies away from the object's
    // origin.
    glm::vec3 centre = WorldBoundsCentre(*meshRenderer);
    rigidbody->SetCenterOfMass(glm::vec3(glm::inverse(transform.WorldMatrix()) * glm::vec4(centre, 1.0f)));
}

void ErasedSector::Activate() {
    FindParts();
    Owner().SetActive(true);
    rigidbody->SetUseGravity(true);
    const auto& s = detachSettings;
    // Each axis gets its own draw. The braces fix the order as x, y, z, so a seeded random source
    // repeats the same spin.
    rigidbody->SetAngularVelocity({random->Range(s.MinAngularVelocity, s.MaxAngularVelocity),
                                   random->Range(s.MinAngularVelocity, s.MaxAngularVelocity),
                                   random->Range(s.MinAngularVelocity, s.MaxAngularVelocity)});
}

void ErasedSector::Detach() {
    Activate();
    // Drawn after the three spin values; the overload below takes its force from the caller and
    // uses one draw fewer.
    float force = random->Range(detachSettings.MinExplosionForce, detachSettings.MaxExplosionForce);
    rigidbody->AddExplosionForce(force, GetTransform().Position(), detachSettings.ExplosionRadius);
}

void ErasedSector::Detach(glm::vec3 explosionPoint, float explosionForce, float explosionRadius) {
    Activate();
    rigidbody->AddExplosionForce(explosionForce, explosionPoint, explosionRadius);
}

void ErasedSector::Despawn() {
    if (despawned) return;
    // Set before the object is deactivated and handed back, so a nested call to Despawn returns
    // early. Without a pool the sector is just made inactive.
    despawned = true;
    Owner().SetActive(false);
    if (erasedSectorsPool) erasedSectorsPool->Despawn(erasedSectorId, *this);
}

ErasedSector& ErasedSectorsFactory::Create(const ErasedSectorId& id) {
    auto& object = objects.Create(settings.GetTemplate(id));
    auto* sector = object.GetComponent<ErasedSector>();
    if (!sector) throw std::logic_error("Template " + settings.GetTemplate(id) + " has no ErasedSector");
    return *sector;
}

ErasedSector& ErasedSectorsSpawner::GetErasedSector(const Platform::ChartElement& element) {
    if (!element.primitive || !element.renderer) throw std::logic_error("Chart element " + element.name + " has no object to copy");
    const auto& transform = element.primitive->GetTransform();
    ErasedSectorReinitializingInfo info{element.renderer->mesh, element.renderer->sharedMaterial, element.PropertyBlock(),
                                        transform.Position(), transform.Rotation(), transform.localScale};
    auto& sector = erasedSectorsPool.Spawn(erasedSectorId, info);
    // A sector that despawns on its own stays in this list, so the pool can hand it out again
    // while it is still listed. The search keeps it from being added twice.
    if (std::find(erasedSectors.begin(), erasedSectors.end(), &sector) == erasedSectors.end()) erasedSectors.push_back(&sector);
    return sector;
}

ErasedSector& ErasedSectorsSpawner::EraseSector(const Platform::ChartElement& element) {
    auto& sector = GetErasedSector(element);
    sector.Detach();
    return sector;
}

ErasedSector& ErasedSectorsSpawner::EraseSector(const Platform::ChartElement& element, glm::vec3 explosionPoint,
                                                float explosionForce, float explosionRadius) {
    auto& sector = GetErasedSector(element);
    sector.Detach(explosionPoint, explosionForce, explosionRadius);
    return sector;
}

void ErasedSectorsSpawner::Clear() {
    // The list is moved out first, so the loop runs over a local copy that the member can no
    // longer change. The clear() makes the moved-from member definitely empty.
    auto sectors = std::move(erasedSectors);
    erasedSectors.clear();
    for (auto* sector : sectors) sector->Despawn();
}

}  // namespace Orvane::Splotter
