// The menu's picture with depth. Each layer shifts against the camera by its depth (white nearest
// the viewer), so a small camera offset gives parallax; edges that face the moon catch its light,
// and the guardian's glow, the fireflies and the fire pulse faintly.
uniform sampler2D artwork;
uniform sampler2D depth_map;
uniform sampler2D moon_rim;
uniform sampler2D power_mask;
// The nearest layer's shift at full camera deflection, in picture pixels.
uniform vec2 movement_pixels = vec2(30.0, 17.0);
// Width / height of the view, so that the vignette stays round.
uniform float view_aspect = 1.7777778;
// -1..1 per axis: the viewer's offset from the centre.
uniform vec2 camera = vec2(0.0, 0.0);
// Shows the picture as it is, without depth or light (to check the art itself).
uniform bool source_proof = false;
uniform float moon_strength = 0.85;
uniform float power_strength = 0.025;
uniform float elapsed = 0.0;

// Layers at this depth stay put; nearer ones move against the camera, farther ones with it.
const float FOCUS_DEPTH = 0.35;
const vec3 MOONLIGHT = vec3(0.72, 0.86, 1.0);
const vec3 EMBER_GLOW = vec3(1.0, 0.7, 0.34);

// One-channel maps sample either as (L, L, L, 1) or as (1, 1, 1, L); the smaller part is L.
float level(sampler2D map, vec2 uv) {
    vec4 t = texture(map, uv);
    return min(t.r, t.a);
}

// The depth softened over about the largest shift: the picture then bends like a sheet at a
// layer's edge instead of tearing there or showing a layer twice.
float soft_depth(vec2 uv, vec2 reach) {
    float sum = level(depth_map, uv) * 2.0;
    sum += level(depth_map, uv + vec2(reach.x, 0.0)) + level(depth_map, uv - vec2(reach.x, 0.0));
    sum += level(depth_map, uv + vec2(0.0, reach.y)) + level(depth_map, uv - vec2(0.0, reach.y));
    sum += level(depth_map, uv + reach * 0.5) + level(depth_map, uv - reach * 0.5);
    sum += level(depth_map, uv + vec2(reach.x, -reach.y) * 0.5) + level(depth_map, uv - vec2(reach.x, -reach.y) * 0.5);
    return sum / 10.0;
}

vec2 shift_for(float depth, vec2 texel) {
    return -camera * movement_pixels * texel * (depth - FOCUS_DEPTH);
}

void main() {
    if (source_proof) {
        FRAG_COLOR = vec4(texture(artwork, UV).rgb, 1.0) * COLOR;
        return;
    }
    vec2 texel = 1.0 / vec2(textureSize(artwork, 0));
    // Zoom in by the largest shift, so no layer ever uncovers the picture's edge.
    vec2 margin = movement_pixels * texel * (1.0 - FOCUS_DEPTH);
    vec2 base = 0.5 + (UV - 0.5) * (1.0 - 2.0 * margin);
    vec2 reach = max(abs(camera) * movement_pixels, vec2(1.0)) * texel;
    // Find the point whose own depth carries it here (a few fixed-point steps suffice).
    vec2 uv = base;
    for (int i = 0; i < 3; ++i) uv = base + shift_for(soft_depth(uv, reach), texel);
    uv = clamp(uv, vec2(0.0), vec2(1.0));

    vec3 colour = texture(artwork, uv).rgb;
    // The rim brightens a little as the viewer leans toward the moon (up and right).
    float toward_moon = 0.85 + 0.15 * dot(camera, vec2(0.7071, -0.7071));
    colour += MOONLIGHT * level(moon_rim, uv) * moon_strength * 0.45 * toward_moon;
    float pulse = 0.5 + 0.5 * sin(elapsed * 1.7);
    colour += EMBER_GLOW * level(power_mask, uv) * power_strength * (4.0 + 8.0 * pulse);

    vec2 from_centre = (UV - 0.5) * vec2(view_aspect, 1.0);
    float corner = 0.5 * sqrt(view_aspect * view_aspect + 1.0);
    colour *= 1.0 - 0.28 * smoothstep(0.45, 1.0, length(from_centre) / corner);
    FRAG_COLOR = vec4(min(colour, vec3(1.0)), 1.0) * COLOR;
}
