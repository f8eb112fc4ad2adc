// A flat card turned in space and seen in perspective: `yaw` turns it about its vertical axis,
// `pitch` tips it toward the viewer. The widget's rectangle is the card at rest; where the turned
// card does not cover a pixel, nothing is drawn. Seen from behind, the picture is mirrored back so
// that the back image (swapped in by the widget) reads the right way round.
uniform vec2 card_size = vec2(256.0, 337.0);
uniform float yaw = 0.0;
uniform float pitch = 0.0;

void main() {
    vec2 size = max(card_size, vec2(1.0));
    vec2 p = (UV - 0.5) * size;
    float focal = max(size.x, size.y) * 3.5;
    vec3 eye = vec3(0.0, 0.0, -focal);
    vec3 ray = vec3(p, focal);
    float cy = cos(yaw), sy = sin(yaw), cp = cos(pitch), sp = sin(pitch);
    vec3 across = vec3(cy, sy * sp, -sy * cp);
    vec3 down = vec3(0.0, cp, sp);
    vec3 normal = vec3(sy, -cy * sp, cy * cp);
    float facing = dot(ray, normal);
    if (abs(facing) < 1e-4) {
        FRAG_COLOR = vec4(0.0);
        return;
    }
    float t = -dot(eye, normal) / facing;
    vec3 hit = eye + ray * t;
    vec2 uv = vec2(dot(hit, across), dot(hit, down)) / size + 0.5;
    if (cy < 0.0) uv.x = 1.0 - uv.x;
    if (t <= 0.0 || uv.x < 0.0 || uv.y < 0.0 || uv.x > 1.0 || uv.y > 1.0) {
        FRAG_COLOR = vec4(0.0);
        return;
    }
    FRAG_COLOR = texture(TEXTURE, uv) * COLOR;
}
