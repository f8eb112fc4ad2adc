// Lights a duel scenario picture with its torches or lamps. Positions and radii are fractions of
// the picture; empty slots have strength 0. Fire flickers; lamps breathe slowly. Treetops sway a
// fraction of a pixel near the top of the picture, well clear of the board.
uniform vec2 light_positions[8];
uniform vec2 light_radii[8];
uniform vec4 light_colours[8];
uniform float light_strengths[8];
uniform int light_count = 0;
uniform bool lantern_mode = false;
uniform float foliage_motion = 1.0;
uniform float elapsed = 0.0;
uniform float motion_enabled = 1.0;

void main() {
    float canopy = 1.0 - smoothstep(0.04, 0.14, UV.y);
    float sway = sin(elapsed * 0.9 + UV.x * 23.0) * 0.0008 * foliage_motion * motion_enabled * canopy;
    vec4 base = texture(TEXTURE, UV + vec2(sway, 0.0)) * COLOR;

    vec3 light = vec3(0.0);
    for (int k = 0; k < 8; ++k) {
        if (k >= light_count) break;
        vec2 d = (UV - light_positions[k]) / max(light_radii[k], vec2(0.0001));
        float falloff = exp(-dot(d, d) * 1.6);
        float phase = float(k);
        float flicker = lantern_mode
            ? 0.03 * sin(elapsed * 1.3 + phase * 2.1)
            : 0.07 * sin(elapsed * 7.3 + phase * 1.9) + 0.04 * sin(elapsed * 12.9 + phase * 3.7);
        light += light_colours[k].rgb * light_strengths[k] * falloff * (1.0 + flicker * motion_enabled);
    }
    // Overlapping lights saturate softly instead of washing the picture out.
    light = light / (1.0 + 0.4 * light);
    // Lamp-lit scenes keep a little more night around their pools of light.
    float ambient = lantern_mode ? 0.8 : 0.86;
    vec3 rgb = base.rgb * (ambient + light * 0.5) + light * 0.03;
    FRAG_COLOR = vec4(min(rgb, vec3(1.0)), base.a);
}
