// A glow around a picture's silhouette, drawn on a rectangle 1.24 times the widget's size laid
// behind it. `amount` 0 shows nothing at all.
uniform sampler2D silhouette;
uniform vec2 card_size = vec2(100.0, 131.0);
uniform float amount = 0.0;
uniform float projection_strength = 0.0;
uniform vec3 glow_colour = vec3(1.0, 0.82, 0.42);
// Share of the widget's rectangle that the picture fills, per axis, centred.
uniform vec2 fit_scale = vec2(1.0, 1.0);
// Height (as a share of the widget) below which the glow fades out; beyond 1 it never does.
uniform float glow_bottom = 1.2;

float shape_at(vec2 card_uv) {
    vec2 uv = (card_uv - 0.5) / max(fit_scale, vec2(0.001)) + 0.5;
    if (uv.x < 0.0 || uv.y < 0.0 || uv.x > 1.0 || uv.y > 1.0) return 0.0;
    return step(0.12, texture(silhouette, uv).a);
}

void main() {
    // The widget occupies the middle 1/1.24 of this rectangle.
    vec2 card_uv = (UV * 1.24 - 0.12);
    card_uv.x += (card_uv.y - 0.5) * projection_strength * 0.1;
    float reach = 0.085;
    vec2 aspect = vec2(1.0, card_size.x / max(card_size.y, 1.0));
    float glow = shape_at(card_uv) * 0.6;
    for (int ring = 1; ring <= 3; ++ring) {
        float r = reach * float(ring) / 3.0;
        float weight = 1.0 - float(ring - 1) * 0.28;
        for (int i = 0; i < 10; ++i) {
            float a = 6.28318 * (float(i) + 0.5 * float(ring)) / 10.0;
            glow += shape_at(card_uv + vec2(cos(a), sin(a)) * r * aspect) * weight * 0.055;
        }
    }
    glow = clamp(glow, 0.0, 1.0);
    glow *= 1.0 - smoothstep(glow_bottom, glow_bottom + 0.12, card_uv.y);
    float alpha = glow * clamp(amount, 0.0, 1.0) * COLOR.a;
    FRAG_COLOR = vec4(glow_colour, alpha);
}
